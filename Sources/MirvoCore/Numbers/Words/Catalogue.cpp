/*
 * Builds the fixed list of units an amount can be worded in and hands it out read-only. Small
 * factory functions fill one record each with English and Arabic names, a number of decimal places
 * and a kind, and the table builder strings those records together. currencies() runs the builder
 * on its first call and returns the same list afterwards. The English wording then uses an entry's
 * places to split the amount and its kind to choose how the fraction is read. The group text of an
 * entry has to match one of the headings in groups(), while largest() is a separate constant
 * bound.
 */
#include "MirvoCore/Numbers/Words/AmountWords.h"

#include <utility>

namespace AmountWords {

namespace {

using Kind = Money::Kind;

// The forms follow the count in Arabic grammar: one, two, three to ten, then eleven to
// ninety-nine. For the dirham these are the singular, the dual, the plural and the singular with
// its accusative ending. All four are strings, so the compiler cannot notice two of them swapped.
Noun masculine(std::string one, std::string two, std::string few, std::string many) {
    return {std::move(one), std::move(two), std::move(few), std::move(many), false};
}

// Differs from masculine() just in the final flag. Arabic number words change with the gender of
// the noun counted, and from three to ten they take the opposite gender, so the flag must be right
// even when the four forms are.
Noun feminine(std::string one, std::string two, std::string few, std::string many) {
    return {std::move(one), std::move(two), std::move(few), std::move(many), true};
}

// The places decide what one sub-unit is worth: 2 makes it a hundredth and 3 a thousandth. The
// English names go in the order one, many, one sub-unit, many sub-units, so 1.05 in USD reads "One
// dollar and five cents". A currency without a sub-unit passes 0 places and nullopt.
Money currency(std::string code, std::string label, int places, Money::English en, Noun ar,
               std::optional<Noun> arSub) {
    // Designated initialisers must keep the order in which Money declares its members, so a new
    // field has to be slotted in at its declared position here and in the other factories.
    return Money{.code = std::move(code),
                 .label = std::move(label),
                 .group = "Currencies",
                 .kind = Kind::currency,
                 .places = places,
                 .en = std::move(en),
                 .ar = std::move(ar),
                 .arSub = std::move(arSub)};
}

// Percentages and measures keep three places and have no sub-unit.
Money counted(Kind kind, std::string code, std::string label, std::string group, std::string one,
              std::string many, Noun ar) {
    // With no sub-unit the fraction is read digit by digit after "point", so 2.05 in kilometres
    // becomes "Two point zero five kilometres".
    return Money{.code = std::move(code),
                 .label = std::move(label),
                 .group = std::move(group),
                 .kind = kind,
                 .places = 3,
                 .en = {std::move(one), std::move(many), "", ""},
                 .ar = std::move(ar),
                 .arSub = std::nullopt};
}

// The English wording uses the first name whatever the amount is, so 1 and 50 both end in
// "percent". The catalogue accordingly gives its percentages the same text for one and many.
Money percent(std::string code, std::string label, std::string group, std::string one, std::string many,
              Noun ar) {
    return counted(Kind::percent, std::move(code), std::move(label), std::move(group), std::move(one),
                   std::move(many), std::move(ar));
}

// The English wording picks the singular for exactly 1 and the plural for anything else: 1 gives
// "One kilometre", but 1.5 gives "One point five kilometres" and 0 gives "Zero kilometres".
Money measure(std::string code, std::string label, std::string group, std::string one, std::string many,
              Noun ar) {
    return counted(Kind::measure, std::move(code), std::move(label), std::move(group), std::move(one),
                   std::move(many), std::move(ar));
}

// The number kind makes the English wording stop after the digits of the fraction, so it never
// reads the unit names set here. The three places still matter, since they are what the amount is
// split by.
Money plainNumber() {
    return Money{.code = "",
                 .label = "Just the number",
                 .group = "",
                 .kind = Kind::number,
                 .places = 3,
                 .en = {"", "", "", ""},
                 .ar = masculine("", "", "", ""),
                 .arSub = std::nullopt};
}

// Runs once, from currencies(). The shared nouns are const and passed by value, so each entry gets
// its own copy and nothing refers back to these locals after the return.
std::vector<Money> makeCatalogue() {
    // Nouns that several currencies share.
    const Noun dirham = masculine("درهم", "درهمان", "دراهم", "درهمًا");
    // A noun does not fix the size of the sub-unit; the places of the entry do. Fils are
    // hundredths for AED with 2 places, but thousandths for KWD, BHD and JOD with 3. The dirham
    // above is even used both ways, as a main unit for AED and MAD and as a sub-unit for QAR and
    // LYD.
    const Noun fils = masculine("فلس", "فلسان", "فلوس", "فلسًا");
    // Serves SAR and QAR as well as OMR and YER: English spells the last two "rial", while the
    // Arabic word is the same.
    const Noun riyal = masculine("ريال", "ريالان", "ريالات", "ريالًا");
    const Noun halala = feminine("هللة", "هللتان", "هللات", "هللةً");
    const Noun dinar = masculine("دينار", "ديناران", "دنانير", "دينارًا");
    const Noun baisa = feminine("بيسة", "بيستان", "بيسات", "بيسةً");
    // For EGP and SDG. GBP writes out its own noun because the adjective has to change along with
    // each form.
    const Noun pound = masculine("جنيه", "جنيهان", "جنيهات", "جنيهًا");
    // LBP and SYP are pounds in English but take this noun in Arabic, as TRY does.
    const Noun lira = feminine("ليرة", "ليرتان", "ليرات", "ليرةً");
    // Named "piastre" in English for EGP and SDG, and "kuruş" for TRY.
    const Noun qirsh = masculine("قرش", "قرشان", "قروش", "قرشًا");
    const Noun centime = masculine("سنتيم", "سنتيمان", "سنتيمات", "سنتيمًا");
    const Noun millime = masculine("مليم", "مليمان", "مليمات", "مليمًا");
    const Noun cent = masculine("سنت", "سنتان", "سنتات", "سنتًا");
    // Just for USD. CAD and AUD spell out nouns that carry the country adjective, and their
    // English names carry it too, which keeps the three dollars apart in the text.
    const Noun dollar = masculine("دولار", "دولاران", "دولارات", "دولارًا");
    const Noun rupee = feminine("روبية", "روبيتان", "روبيات", "روبيةً");
    // The same four forms as baisa above. INR and PKR use this one and OMR the other, so an edit
    // to one does not reach the other.
    const Noun paisa = feminine("بيسة", "بيستان", "بيسات", "بيسةً");

    // The entries keep this order in the list. The plain number sits among the currencies although
    // its group differs, so code that shows headings must go by the group of each entry and not
    // assume that a group is one unbroken stretch. When adding a currency, keep places and
    // sub-unit in step: the ones with 0 places have nullopt, and those with 2 or 3 name a
    // sub-unit.
    return {
        // clang-format off
        currency("AED", "UAE dirham (AED)", 2, {"dirham", "dirhams", "fils", "fils"}, dirham, fils),
        currency("SAR", "Saudi riyal (SAR)", 2, {"riyal", "riyals", "halala", "halalas"}, riyal, halala),
        currency("USD", "US dollar (USD)", 2, {"dollar", "dollars", "cent", "cents"}, dollar, cent),
        plainNumber(),
        currency("QAR", "Qatari riyal (QAR)", 2, {"riyal", "riyals", "dirham", "dirhams"}, riyal, dirham),
        currency("KWD", "Kuwaiti dinar (KWD)", 3, {"dinar", "dinars", "fils", "fils"}, dinar, fils),
        currency("BHD", "Bahraini dinar (BHD)", 3, {"dinar", "dinars", "fils", "fils"}, dinar, fils),
        currency("OMR", "Omani rial (OMR)", 3, {"rial", "rials", "baisa", "baisa"}, riyal, baisa),
        currency("EGP", "Egyptian pound (EGP)", 2, {"pound", "pounds", "piastre", "piastres"}, pound, qirsh),
        currency("JOD", "Jordanian dinar (JOD)", 3, {"dinar", "dinars", "fils", "fils"}, dinar, fils),
        currency("LBP", "Lebanese pound (LBP)", 0, {"pound", "pounds", "", ""}, lira, std::nullopt),
        currency("SYP", "Syrian pound (SYP)", 0, {"pound", "pounds", "", ""}, lira, std::nullopt),
        currency("IQD", "Iraqi dinar (IQD)", 0, {"dinar", "dinars", "", ""}, dinar, std::nullopt),
        currency("YER", "Yemeni rial (YER)", 0, {"rial", "rials", "", ""}, riyal, std::nullopt),
        currency("MAD", "Moroccan dirham (MAD)", 2, {"dirham", "dirhams", "centime", "centimes"}, dirham, centime),
        currency("DZD", "Algerian dinar (DZD)", 2, {"dinar", "dinars", "centime", "centimes"}, dinar, centime),
        currency("TND", "Tunisian dinar (TND)", 3, {"dinar", "dinars", "millime", "millimes"}, dinar, millime),
        currency("LYD", "Libyan dinar (LYD)", 3, {"dinar", "dinars", "dirham", "dirhams"}, dinar, dirham),
        currency("SDG", "Sudanese pound (SDG)", 2, {"pound", "pounds", "piastre", "piastres"}, pound, qirsh),
        currency("EUR", "Euro (EUR)", 2, {"euro", "euros", "cent", "cents"}, masculine("يورو", "يوروان", "يورو", "يورو"), cent),
        currency("GBP", "British pound (GBP)", 2, {"pound", "pounds", "penny", "pence"}, masculine("جنيه إسترليني", "جنيهان إسترلينيان", "جنيهات إسترلينية", "جنيهًا إسترلينيًا"), masculine("بنس", "بنسان", "بنسات", "بنسًا")),
        currency("CHF", "Swiss franc (CHF)", 2, {"franc", "francs", "centime", "centimes"}, masculine("فرنك", "فرنكان", "فرنكات", "فرنكًا"), centime),
        currency("CAD", "Canadian dollar (CAD)", 2, {"Canadian dollar", "Canadian dollars", "cent", "cents"}, masculine("دولار كندي", "دولاران كنديان", "دولارات كندية", "دولارًا كنديًا"), cent),
        currency("AUD", "Australian dollar (AUD)", 2, {"Australian dollar", "Australian dollars", "cent", "cents"}, masculine("دولار أسترالي", "دولاران أستراليان", "دولارات أسترالية", "دولارًا أستراليًا"), cent),
        currency("INR", "Indian rupee (INR)", 2, {"rupee", "rupees", "paisa", "paise"}, rupee, paisa),
        currency("PKR", "Pakistani rupee (PKR)", 2, {"rupee", "rupees", "paisa", "paisa"}, rupee, paisa),
        currency("PHP", "Philippine peso (PHP)", 2, {"peso", "pesos", "centavo", "centavos"}, masculine("بيزو", "بيزوان", "بيزو", "بيزو"), masculine("سنتافو", "سنتافو", "سنتافو", "سنتافو")),
        currency("TRY", "Turkish lira (TRY)", 2, {"lira", "lira", "kuruş", "kuruş"}, lira, qirsh),
        currency("CNY", "Chinese yuan (CNY)", 2, {"yuan", "yuan", "fen", "fen"}, masculine("يوان", "يوانان", "يوانات", "يوانًا"), masculine("فين", "فين", "فين", "فين")),
        currency("JPY", "Japanese yen (JPY)", 0, {"yen", "yen", "", ""}, masculine("ين", "ينان", "ين", "ين"), std::nullopt),
        percent("pct", "Percent (%)", "Percentages", "percent", "percent", masculine("بالمئة", "", "", "")),
        percent("permille", "Per mille (‰)", "Percentages", "per mille", "per mille", masculine("بالألف", "", "", "")),
        measure("km", "Kilometres (km)", "Distance", "kilometre", "kilometres", masculine("كيلومتر", "كيلومتران", "كيلومترات", "كيلومترًا")),
        measure("m", "Metres (m)", "Distance", "metre", "metres", masculine("متر", "متران", "أمتار", "مترًا")),
        measure("cm", "Centimetres (cm)", "Distance", "centimetre", "centimetres", masculine("سنتيمتر", "سنتيمتران", "سنتيمترات", "سنتيمترًا")),
        measure("mm", "Millimetres (mm)", "Distance", "millimetre", "millimetres", masculine("مليمتر", "مليمتران", "مليمترات", "مليمترًا")),
        measure("mi", "Miles (mi)", "Distance", "mile", "miles", masculine("ميل", "ميلان", "أميال", "ميلًا")),
        measure("yd", "Yards (yd)", "Distance", "yard", "yards", feminine("ياردة", "ياردتان", "ياردات", "ياردةً")),
        measure("ft", "Feet (ft)", "Distance", "foot", "feet", masculine("قدم", "قدمان", "أقدام", "قدمًا")),
        measure("in", "Inches (in)", "Distance", "inch", "inches", feminine("بوصة", "بوصتان", "بوصات", "بوصةً")),
        measure("m2", "Square metres (m²)", "Area", "square metre", "square metres", masculine("متر مربع", "متران مربعان", "أمتار مربعة", "مترًا مربعًا")),
        measure("ft2", "Square feet (ft²)", "Area", "square foot", "square feet", masculine("قدم مربع", "قدمان مربعان", "أقدام مربعة", "قدمًا مربعًا")),
        measure("km2", "Square kilometres (km²)", "Area", "square kilometre", "square kilometres", masculine("كيلومتر مربع", "كيلومتران مربعان", "كيلومترات مربعة", "كيلومترًا مربعًا")),
        measure("ha", "Hectares (ha)", "Area", "hectare", "hectares", masculine("هكتار", "هكتاران", "هكتارات", "هكتارًا")),
        measure("kg", "Kilograms (kg)", "Weight", "kilogram", "kilograms", masculine("كيلوغرام", "كيلوغرامان", "كيلوغرامات", "كيلوغرامًا")),
        measure("g", "Grams (g)", "Weight", "gram", "grams", masculine("غرام", "غرامان", "غرامات", "غرامًا")),
        measure("t", "Tonnes (t)", "Weight", "tonne", "tonnes", masculine("طن", "طنان", "أطنان", "طنًا")),
        measure("lb", "Pounds (lb)", "Weight", "pound", "pounds", masculine("رطل", "رطلان", "أرطال", "رطلًا")),
        measure("oz", "Ounces (oz)", "Weight", "ounce", "ounces", feminine("أونصة", "أونصتان", "أونصات", "أونصةً")),
        measure("l", "Litres (L)", "Volume", "litre", "litres", masculine("لتر", "لتران", "لترات", "لترًا")),
        measure("ml", "Millilitres (mL)", "Volume", "millilitre", "millilitres", masculine("مليلتر", "مليلتران", "مليلترات", "مليلترًا")),
        measure("gal", "Gallons (gal)", "Volume", "gallon", "gallons", masculine("غالون", "غالونان", "غالونات", "غالونًا")),
        measure("yr", "Years", "Time", "year", "years", feminine("سنة", "سنتان", "سنوات", "سنةً")),
        measure("mo", "Months", "Time", "month", "months", masculine("شهر", "شهران", "أشهر", "شهرًا")),
        measure("wk", "Weeks", "Time", "week", "weeks", masculine("أسبوع", "أسبوعان", "أسابيع", "أسبوعًا")),
        measure("day", "Days", "Time", "day", "days", masculine("يوم", "يومان", "أيام", "يومًا")),
        measure("h", "Hours", "Time", "hour", "hours", feminine("ساعة", "ساعتان", "ساعات", "ساعةً")),
        measure("min", "Minutes", "Time", "minute", "minutes", feminine("دقيقة", "دقيقتان", "دقائق", "دقيقةً")),
        measure("s", "Seconds", "Time", "second", "seconds", feminine("ثانية", "ثانيتان", "ثوانٍ", "ثانيةً")),
        measure("c", "Degrees Celsius (°C)", "Temperature", "degree Celsius", "degrees Celsius", feminine("درجة مئوية", "درجتان مئويتان", "درجات مئوية", "درجةً مئويةً")),
        measure("f", "Degrees Fahrenheit (°F)", "Temperature", "degree Fahrenheit", "degrees Fahrenheit", feminine("درجة فهرنهايت", "درجتا فهرنهايت", "درجات فهرنهايت", "درجةً فهرنهايت")),
        measure("kmh", "Kilometres per hour (km/h)", "Speed", "kilometre per hour", "kilometres per hour", masculine("كيلومتر في الساعة", "كيلومتران في الساعة", "كيلومترات في الساعة", "كيلومترًا في الساعة")),
        measure("mph", "Miles per hour (mph)", "Speed", "mile per hour", "miles per hour", masculine("ميل في الساعة", "ميلان في الساعة", "أميال في الساعة", "ميلًا في الساعة")),
        measure("pcs", "Pieces", "Counting", "piece", "pieces", feminine("قطعة", "قطعتان", "قطع", "قطعةً")),
        measure("box", "Boxes", "Counting", "box", "boxes", feminine("علبة", "علبتان", "علب", "علبةً")),
        measure("unit", "Units", "Counting", "unit", "units", feminine("وحدة", "وحدتان", "وحدات", "وحدةً")),
        measure("ppl", "People", "Counting", "person", "people", masculine("شخص", "شخصان", "أشخاص", "شخصًا")),
        measure("pg", "Pages", "Counting", "page", "pages", feminine("صفحة", "صفحتان", "صفحات", "صفحةً")),
        measure("shr", "Shares", "Counting", "share", "shares", masculine("سهم", "سهمان", "أسهم", "سهمًا")),
        // clang-format on
    };
}

} // namespace

// Holds the plain number, percentages and measures too, so callers must look at the kind before
// treating an entry as money. The static local is built on the first call, and the language makes
// that safe when several threads arrive together. The reference stays valid until static objects
// are destroyed at exit.
const std::vector<Money>& currencies() {
    static const std::vector<Money> catalogue = makeCatalogue();
    return catalogue;
}

// The texts are compared by content with the group of an entry, so renaming a heading means
// changing it in the factories and table rows as well.
const std::vector<std::string>& groups() {
    // Apart from the first heading, this is the order in which the groups first appear in the
    // catalogue.
    static const std::vector<std::string> headings = {
        "",       "Currencies", "Percentages", "Distance", "Area",     "Weight",
        "Volume", "Time",       "Temperature", "Speed",    "Counting",
    };
    return headings;
}

// The bound is 999,999,999,999.99, just under a thousand billion. Billion is the largest scale
// name the English wording has, and rounding this bound at 0 places gives the "one thousand
// billion" case handled there.
const Decimal& largest() {
    // Starting from a whole number of hundredths avoids a floating-point literal, which could not
    // hold this value exactly. The number needs more than 32 bits, and the cast gives it the same
    // type on every platform, whichever type the bare literal would have.
    static const Decimal bound = Decimal(static_cast<std::int64_t>(99'999'999'999'999)) / Decimal(100);
    return bound;
}

} // namespace AmountWords
