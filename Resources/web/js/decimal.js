// Exact decimal numbers for the calculator page.
//
// A value is coefficient × 10^exponent with a BigInt coefficient. Results keep at most PRECISION
// significant digits, rounded half away from zero, the same rule as the application's own decimals,
// so 0.1 + 0.2 is exactly 0.3 and 1 ÷ 3 × 3 rounds back to 1 at any sensible number of places.

export const PRECISION = 38;

// Past these adjusted exponents a value is too large or too small to show.
const MAX_ADJUSTED = 160;
const MIN_ADJUSTED = -160;

// An arithmetic outcome that has no decimal answer; `code` names it for the page's texts.
export class CalcError extends Error {
    constructor(code) {
        super(code);
        this.code = code;
    }
}

const TEN = 10n;
const powCache = [1n];
function pow10(n) {
    while (powCache.length <= n && powCache.length < 400) powCache.push(powCache[powCache.length - 1] * TEN);
    return n < powCache.length ? powCache[n] : TEN ** BigInt(n);
}

function absBig(c) {
    return c < 0n ? -c : c;
}

const SAFE = BigInt(Number.MAX_SAFE_INTEGER);
// Its negative, made once: `-SAFE` in a comparison would make a new BigInt at every call.
const NEG_SAFE = -SAFE;
const POWERS = Array.from({ length: 16 }, (_, k) => 10 ** k);

function digitCount(c) {
    if (c === 0n) return 1;
    if (c < SAFE && c > NEG_SAFE) {
        // Counted on a double: no string is made for the common small coefficients.
        const n = Math.abs(Number(c));
        let digits = 1;
        while (digits < 16 && n >= POWERS[digits]) digits += 1;
        return digits;
    }
    return absBig(c).toString().length;
}

// Drops `drop` trailing digits from c, rounding half away from zero.
function roundOff(c, drop) {
    if (drop <= 0) return c;
    const unit = pow10(drop);
    const negative = c < 0n;
    const magnitude = negative ? -c : c;
    let q = magnitude / unit;
    const r = magnitude % unit;
    if (r * 2n >= unit) q += 1n;
    return negative ? -q : q;
}

export class Decimal {
    // Builds a value from a coefficient and exponent, rounding to PRECISION digits.
    constructor(coefficient, exponent = 0) {
        let c = coefficient;
        let e = exponent;
        const excess = digitCount(c) - PRECISION;
        if (excess > 0) {
            c = roundOff(c, excess);
            e += excess;
        }
        if (c === 0n) {
            e = 0;
        } else {
            if (c < SAFE && c > NEG_SAFE) {
                let n = Number(c);
                if (n % 10 === 0) {
                    while (n % 10 === 0) {
                        n /= 10;
                        e += 1;
                    }
                    c = BigInt(n);
                }
            }
            while (c % TEN === 0n) {
                c /= TEN;
                e += 1;
            }
            const adjusted = e + digitCount(c) - 1;
            if (adjusted > MAX_ADJUSTED) throw new CalcError("tooLarge");
            // Nothing is quietly rounded to zero: a value this small has no place on the page.
            if (adjusted < MIN_ADJUSTED) throw new CalcError("tooSmall");
        }
        this.c = c;
        this.e = e;
        Object.freeze(this);
    }

    static fromInt(n) {
        return new Decimal(BigInt(n), 0);
    }

    // Reads a plain ASCII number: optional sign, digits, optional fraction, optional exponent.
    // Returns null for anything else; the page's tolerant reading lives in numbers.js.
    static parse(text) {
        const m = /^([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$/.exec(String(text).trim());
        if (!m || (m[2] === "" && (m[3] === undefined || m[3] === ""))) return null;
        const fraction = m[3] ?? "";
        let c = BigInt((m[2] || "0") + fraction);
        if (m[1] === "-") c = -c;
        const exp = Number(m[4] ?? 0) - fraction.length;
        if (!Number.isSafeInteger(exp) || Math.abs(exp) > 100000) return null;
        try {
            return new Decimal(c, exp);
        } catch {
            return null;
        }
    }

    // The nearest decimal to a double, from its shortest exact-enough text.
    static fromNumber(x) {
        if (!Number.isFinite(x)) throw new CalcError("noRealResult");
        return Decimal.parse(x.toPrecision(17));
    }

    isZero() {
        return this.c === 0n;
    }

    isNegative() {
        return this.c < 0n;
    }

    sign() {
        return this.c === 0n ? 0 : this.c < 0n ? -1 : 1;
    }

    isInteger() {
        return this.e >= 0;
    }

    neg() {
        return new Decimal(-this.c, this.e);
    }

    abs() {
        return this.c < 0n ? this.neg() : this;
    }

    cmp(other) {
        if (this.e === other.e) return this.c === other.c ? 0 : this.c < other.c ? -1 : 1;
        // Small coefficients compare on doubles, when the shifted one is still a whole double.
        if (this.c < SAFE && this.c > NEG_SAFE && other.c < SAFE && other.c > NEG_SAFE && Math.abs(this.e - other.e) < POWERS.length) {
            let a = Number(this.c);
            let b = Number(other.c);
            if (this.e > other.e) a *= POWERS[this.e - other.e];
            else b *= POWERS[other.e - this.e];
            if (Math.abs(a) <= Number.MAX_SAFE_INTEGER && Math.abs(b) <= Number.MAX_SAFE_INTEGER) return a === b ? 0 : a < b ? -1 : 1;
        }
        const e = Math.min(this.e, other.e);
        const a = this.c * pow10(this.e - e);
        const b = other.c * pow10(other.e - e);
        return a === b ? 0 : a < b ? -1 : 1;
    }

    equals(other) {
        return this.c === other.c && this.e === other.e;
    }

    add(other) {
        if (this.e === other.e) return new Decimal(this.c + other.c, this.e);
        const e = Math.min(this.e, other.e);
        const a = this.c * pow10(this.e - e);
        const b = other.c * pow10(other.e - e);
        return new Decimal(a + b, e);
    }

    sub(other) {
        return this.add(other.neg());
    }

    mul(other) {
        return new Decimal(this.c * other.c, this.e + other.e);
    }

    div(other) {
        if (other.c === 0n) throw new CalcError("divZero");
        if (this.c === 0n) return this;
        // Enough extra digits that the quotient carries PRECISION + 2 digits, plus a sticky digit
        // for a non-zero remainder so that rounding never mistakes an inexact quotient for a tie.
        const shift = Math.max(0, PRECISION + 2 + digitCount(other.c) - digitCount(this.c));
        const n = absBig(this.c) * pow10(shift);
        const d = absBig(other.c);
        let q = (n / d) * TEN;
        if (n % d !== 0n) q += 1n;
        if (this.c < 0n !== other.c < 0n) q = -q;
        return new Decimal(q, this.e - other.e - shift - 1);
    }

    // Whole-number powers by repeated squaring, each product rounded like any other product.
    powInt(n) {
        let k = BigInt(n);
        if (k === 0n) return Decimal.fromInt(1);
        const negative = k < 0n;
        if (negative) k = -k;
        if (this.c === 0n) {
            if (negative) throw new CalcError("divZero");
            return this;
        }
        let result = Decimal.fromInt(1);
        let base = this;
        while (k > 0n) {
            if (k & 1n) result = result.mul(base);
            k >>= 1n;
            if (k > 0n) base = base.mul(base);
            if (result.c === 0n) break;
        }
        return negative ? Decimal.fromInt(1).div(result) : result;
    }

    sqrt() {
        if (this.c < 0n) throw new CalcError("noRealRoot");
        if (this.c === 0n) return this;
        let c = this.c;
        let e = this.e;
        if (e % 2 !== 0) {
            c *= TEN;
            e -= 1;
        }
        const want = 2 * (PRECISION + 2);
        const k = Math.max(0, Math.ceil((want - digitCount(c)) / 2));
        const n = c * pow10(2 * k);
        let s = isqrt(n);
        let exp = e / 2 - k;
        if (s * s !== n) {
            s = s * TEN + 1n;
            exp -= 1;
        }
        return new Decimal(s, exp);
    }

    // Rounds to `places` decimal places, half away from zero.
    roundTo(places) {
        if (this.e >= -places) return this;
        const drop = -places - this.e;
        return new Decimal(roundOff(this.c, drop), -places);
    }

    toNumber() {
        return Number(this.toPlain());
    }

    // The value written out in full: "-" for negatives, no grouping, no exponent.
    toPlain() {
        const negative = this.c < 0n;
        let digits = absBig(this.c).toString();
        let text;
        if (this.e >= 0) {
            text = this.c === 0n ? "0" : digits + "0".repeat(this.e);
        } else {
            const places = -this.e;
            if (digits.length <= places) digits = "0".repeat(places - digits.length + 1) + digits;
            text = digits.slice(0, digits.length - places) + "." + digits.slice(digits.length - places);
        }
        return negative ? "-" + text : text;
    }

    toString() {
        return this.toPlain();
    }

    // Display text: rounded to at most `places` places, "," between groups of three integer digits
    // when `grouping` is on, "." before the fraction, trailing zeros dropped down to `minPlaces`
    // places, never "-0".
    format(places, grouping = true, minPlaces = 0) {
        const rounded = this.roundTo(places);
        let text = rounded.abs().toPlain();
        let [whole, fraction = ""] = text.split(".");
        fraction = fraction.replace(/0+$/, "");
        const least = Math.min(minPlaces, places);
        if (fraction.length < least) fraction = fraction.padEnd(least, "0");
        if (grouping) whole = whole.replace(/\B(?=(\d{3})+(?!\d))/g, ",");
        text = fraction ? whole + "." + fraction : whole;
        return rounded.isNegative() ? "-" + text : text;
    }
}

// A running sum of decimals that is what adding them one after the other with `add` gives, without
// a decimal made for each partial sum: the sum is kept whole, as a coefficient at the smallest
// exponent so far. That holds while no partial sum can be rounded or out of range, in any order:
// while the magnitudes added so far, at that exponent, fit in PRECISION digits. `push` takes a value
// only while that stays so, and returns false (adding nothing) for the first one past it, from
// which the caller goes on adding pair by pair. Prices, counts and amounts of money never get there;
// thirds and amounts of very different sizes do. While the magnitudes fit in a double's whole
// numbers (fewer than 16 digits) the sum is kept in one, which needs no BigInt made per value.
const EXACT_LIMIT = pow10(PRECISION);
const MAX_WHOLE = Number.MAX_SAFE_INTEGER;

function inRange(e) {
    // A partial sum has at most PRECISION digits at exponent e: its own exponent is at least e,
    // and at most e + PRECISION - 1 once normalised.
    return e >= MIN_ADJUSTED && e + PRECISION - 1 <= MAX_ADJUSTED;
}

export class ExactSum {
    constructor(first) {
        this.e = first.e;
        if (first.c < SAFE && first.c > NEG_SAFE) {
            this.n = Number(first.c); // the sum's coefficient, while it is a whole double
            this.m = Math.abs(this.n); // the magnitudes added, likewise
            this.big = null;
        } else {
            this.big = { c: first.c, magnitude: absBig(first.c) };
        }
    }

    push(d) {
        if (this.big === null) {
            if (d.c < SAFE && d.c > NEG_SAFE) {
                let n = this.n;
                let m = this.m;
                let e = this.e;
                let x = Number(d.c);
                let fits = true;
                if (d.e < e) {
                    fits = e - d.e < POWERS.length;
                    if (fits) {
                        n *= POWERS[e - d.e];
                        m *= POWERS[e - d.e];
                        e = d.e;
                    }
                } else if (d.e > e) {
                    fits = d.e - e < POWERS.length;
                    if (fits) x *= POWERS[d.e - e];
                }
                if (fits) {
                    // Each product and sum here is exact when the total of magnitudes is: a
                    // result past the whole doubles comes out at 2^53 or more and fails the test.
                    m += Math.abs(x);
                    if (m <= MAX_WHOLE) {
                        if (!inRange(e)) return false;
                        this.n = n + x;
                        this.m = m;
                        this.e = e;
                        return true;
                    }
                }
            }
            this.big = { c: BigInt(this.n), magnitude: BigInt(this.m) };
        }
        let { c, magnitude } = this.big;
        let e = this.e;
        let dc = d.c;
        if (d.e < e) {
            const scale = pow10(e - d.e);
            c *= scale;
            magnitude *= scale;
            e = d.e;
        } else if (d.e > e) {
            if (d.e - e > PRECISION) return false;
            dc *= pow10(d.e - e);
        }
        magnitude += absBig(dc);
        if (magnitude >= EXACT_LIMIT || !inRange(e)) return false;
        this.big = { c: c + dc, magnitude };
        this.e = e;
        return true;
    }

    // Takes out a decimal that was pushed before: the sum is then what pushing the others alone
    // gives, kept at this exponent (which is at most `d`'s). Returns false where it cannot tell.
    pull(d) {
        if (d.c === 0n) return true;
        const shift = d.e - this.e;
        if (this.big === null) {
            // The magnitudes fit a whole double, so a value among them is less than 10^16 at e.
            if (shift < 0 || shift >= POWERS.length || !(d.c < SAFE && d.c > NEG_SAFE)) return false;
            const x = Number(d.c) * POWERS[shift];
            this.n -= x;
            this.m -= Math.abs(x);
            return true;
        }
        if (shift < 0) return false;
        const dc = d.c * pow10(shift);
        this.big = { c: this.big.c - dc, magnitude: this.big.magnitude - absBig(dc) };
        return true;
    }

    // Whether pushing the values now in the sum one after the other, the first of them at
    // exponent `firstE`, would have taken every one, as the pushes and pulls that made it did:
    // their magnitudes fit (each push saw to that, and a pull only lowers them), the running
    // exponent stays in range (it is never above the first value's, nor below this one), and no
    // zero stands more than PRECISION places above it, which a push refuses. It may say false
    // where they would have been taken.
    sure(firstE) {
        return this.e >= -PRECISION && inRange(this.e) && firstE + PRECISION - 1 <= MAX_ADJUSTED;
    }

    get value() {
        return new Decimal(this.big ? this.big.c : BigInt(this.n), this.e);
    }

    // The sum so far, to go on from apart from this one. (`big` is replaced, never changed.)
    copy() {
        return Object.assign(Object.create(ExactSum.prototype), this);
    }
}

function isqrt(n) {
    if (n < 2n) return n;
    // Start above the root so that Newton's steps fall monotonically onto it.
    let x = 1n << BigInt(Math.ceil(n.toString(2).length / 2));
    for (;;) {
        const y = (x + n / x) >> 1n;
        if (y >= x) return x;
        x = y;
    }
}

export const ZERO = Decimal.fromInt(0);
export const ONE = Decimal.fromInt(1);
export const HUNDRED = Decimal.fromInt(100);
