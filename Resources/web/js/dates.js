// Calendar dates for the sheet: a date is a count of days since 1970-01-01 in the proleptic Gregorian
// calendar, so that adding days and taking one date from another are plain integer arithmetic.

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm); null for a day the month lacks.
export function dayNumber(y, m, d) {
    if (m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m)) return null;
    const yy = m <= 2 ? y - 1 : y;
    const era = Math.floor(yy / 400);
    const yoe = yy - era * 400;
    const doy = Math.floor((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5) + d - 1;
    const doe = yoe * 365 + Math.floor(yoe / 4) - Math.floor(yoe / 100) + doy;
    return era * 146097 + doe - 719468;
}

export function civil(day) {
    const z = day + 719468;
    const era = Math.floor(z / 146097);
    const doe = z - era * 146097;
    const yoe = Math.floor((doe - Math.floor(doe / 1460) + Math.floor(doe / 36524) - Math.floor(doe / 146096)) / 365);
    const doy = doe - (365 * yoe + Math.floor(yoe / 4) - Math.floor(yoe / 100));
    const mp = Math.floor((5 * doy + 2) / 153);
    const d = doy - Math.floor((153 * mp + 2) / 5) + 1;
    const m = mp < 10 ? mp + 3 : mp - 9;
    return [yoe + era * 400 + (m <= 2 ? 1 : 0), m, d];
}

function leap(y) {
    return (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0;
}

export function daysInMonth(y, m) {
    return [31, leap(y) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][m - 1];
}

// The date `months` calendar months after `day`; a day the target month lacks becomes its last day
// (31 January + 1 month is 29 February in a leap year). Null outside the years 1 to 9999.
export function addMonths(day, months) {
    const [y, m, d] = civil(day);
    const index = y * 12 + (m - 1) + months;
    const ty = Math.floor(index / 12);
    const tm = index - ty * 12 + 1;
    if (ty < 1 || ty > 9999) return null;
    return dayNumber(ty, tm, Math.min(d, daysInMonth(ty, tm)));
}

export const FIRST_DAY = dayNumber(1, 1, 1);
export const LAST_DAY = dayNumber(9999, 12, 31);

// "2024-03-12".
export function isoText(day) {
    const [y, m, d] = civil(day);
    return `${String(y).padStart(4, "0")}-${String(m).padStart(2, "0")}-${String(d).padStart(2, "0")}`;
}

// Today in the page's own time zone.
export function localToday(now = new Date()) {
    return dayNumber(now.getFullYear(), now.getMonth() + 1, now.getDate());
}
