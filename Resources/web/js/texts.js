// The page's texts in English and Arabic. Numbers in the texts are Western digits in both.

const AR = {
    "Calculator": "الآلة الحاسبة",
    "Sheet": "الورقة",
    "Paste": "لصق",
    "Replace the sheet with the clipboard": "استبدل الورقة بما في الحافظة",
    "Add": "إضافة",
    "Add the clipboard's text at the end": "أضف نص الحافظة في آخر الورقة",
    "Picture": "صورة",
    "Read numbers from a picture": "اقرأ الأرقام من صورة",
    "Copy all": "نسخ الكل",
    "Copy every line with its answer": "انسخ كل سطر مع ناتجه",
    "Clear": "مسح",
    "Clear the sheet": "امسح الورقة",
    "Places": "المنازل",
    "Decimal places in answers": "المنازل العشرية في النواتج",
    "Total": "المجموع",
    "Answer": "الناتج",
    "Count": "العدد",
    "Average": "المتوسط",
    "Min": "الأدنى",
    "Max": "الأعلى",
    "Copy": "نسخ",
    "Copied": "نُسخ",
    "Copied {0}": "نُسخ {0}",
    "Answers": "النواتج",
    "Type or paste numbers, one per line": "اكتب الأرقام أو الصقها، رقمًا في كل سطر",
    "Division by zero": "قسمة على صفر",
    "No real root": "لا جذر حقيقي",
    "No real result": "لا ناتج حقيقي",
    "Too large": "عدد كبير جدًا",
    "Too small": "عدد صغير جدًا",
    "Not understood": "غير مفهوم",
    "A “)” without its “(”": "قوس «)» بلا «(»",
    "Write the date year first: 2024-03-12": "اكتب التاريخ بالسنة أولًا: 2024-03-12",
    "Put the amount first: 150 + 20%": "ضع المبلغ أولًا: 150 + 20%",
    "“off” and “on” follow a percentage: 15% off 80": "«off» و«on» تأتيان بعد نسبة مئوية: 15% off 80",
    "{0} and {1} do not go together": "لا يجتمع {0} و{1}",
    "a number": "عدد",
    "a percentage": "نسبة مئوية",
    "a date": "تاريخ",
    "a span of time": "مدة",
    "Give every amount its unit": "اكتب وحدة كل كمية",
    "Temperatures add up only in one scale": "تُجمع درجات الحرارة في مقياس واحد فقط",
    "Units do not multiply here": "لا تُضرب الوحدات هنا",
    "Not a number as written": "ليس رقمًا بهذه الكتابة",
    "A reference or phone number, not an amount": "رقم مرجع أو هاتف، لا مبلغ",
    "A space between digits is unclear here: write 2,100 or 2 + 100": "المسافة بين الأرقام غير واضحة هنا: اكتب 2,100 أو 2 + 100",
    "Time zones are worked out on the Time page": "تُحسب المناطق الزمنية في صفحة الوقت",
    "Readers differ on a ÷ b(c): write the brackets out": "يختلف القرّاء في a ÷ b(c): اكتب الأقواس كاملة",
    "Write the later time first, or “to” between them: 9:00 to 17:00": "اكتب الوقت الأحدث أولًا، أو «إلى» بينهما: 9:00 إلى 17:00",
    "{0} and {1} are different currencies": "{0} و{1} عملتان مختلفتان",
    "Currency conversion is on the Converter page": "تحويل العملات في صفحة المحوّل",
    "Give the unit to convert from": "اكتب الوحدة المحوَّل منها",
    "Say days, weeks, months or years": "حدّد أيامًا أو أسابيع أو أشهرًا أو سنوات",
    "Dates do not work that way": "لا تُحسب التواريخ بهذه الطريقة",
    "Outside the calendar": "خارج التقويم",
    "Whole days, weeks, months or years only": "أيام أو أسابيع أو أشهر أو سنوات كاملة فقط",
    "No such date": "لا يوجد هذا التاريخ",
    "I can't read “{0}”": "لا أفهم «{0}»",
    "Too deeply nested": "تداخل عميق جدًا",
    "Hijri dates are worked out on the date pages": "تُحسب التواريخ الهجرية في صفحات التاريخ",
    "Give the angle its unit: sin(30°)": "اكتب وحدة الزاوية: sin(30°)",
    "am": "ص",
    "pm": "م",
    "{0}, next day": "{0}، اليوم التالي",
    "{0}, the day before": "{0}، اليوم السابق",
    "{0}, {1} days later": "{0}، بعد {1} أيام",
    "{0}, {1} days earlier": "{0}، قبل {1} أيام",
    "day": "يوم",
    "week": "أسبوع",
    "month": "شهر",
    "year": "سنة",
    "Written {0}; the line works out to {1}": "مكتوب {0}، وناتج السطر {1}",
    "Written {0}; the lines above add up to {1}": "مكتوب {0}، ومجموع الأسطر السابقة {1}",
    "Not added: another kind of amount": "لم يُجمع: كمية من نوع آخر",
    "Not added: no currency among several": "لم يُجمع: بلا عملة بين عملات عدة",
    "Not added: the sum would be too large": "لم يُجمع: سيصير المجموع كبيرًا جدًا",
    "A “)” was added to close the line": "أُضيف «)» لإغلاق السطر",
    "{0} (and {1} more marked lines)": "{0} (و{1} أسطر أخرى معلَّمة)",
    "Nothing to add up yet: type or paste numbers, one per line.": "لا شيء للجمع بعد: اكتب الأرقام أو الصقها، رقمًا في كل سطر.",
    "No line holds a number to add up.": "لا يحوي أي سطر رقمًا للجمع.",
    "Subtotals": "المجاميع الفرعية",
    "{0} day": "{0} يوم",
    "{0} days": "{0} يوم",
    "{0} month": "{0} شهر",
    "{0} months": "{0} شهر",
    "{0} year": "{0} سنة",
    "{0} years": "{0} سنة",
    "Line {0}: {1}": "السطر {0}: {1}",
    "The clipboard is empty.": "الحافظة فارغة.",
    "The clipboard did not answer.": "لم تستجب الحافظة.",
    "The clipboard holds no text.": "لا نص في الحافظة.",
    "Read the text in this picture?": "أأقرأ النص في هذه الصورة؟",
    "Read the text in these {0} pictures?": "أأقرأ النص في هذه الصور ({0})؟",
    "Read": "اقرأ",
    "Dismiss": "تجاهل",
    "Reading text from pictures is not available here.": "قراءة النص من الصور غير متاحة هنا.",
    "Reading the picture…": "جارٍ قراءة المسألة…",
    "No text was found in the picture.": "لم يُعثر على نص في الصورة.",
    "Last of {0} numbers on this line": "آخر الأرقام ({0}) في هذا السطر",
    "Used by a line below": "يستعمله سطر لاحق",
    "Not counted: a percentage": "لا يُحسب: نسبة مئوية",
    "Sheet answer": "ناتج الورقة",
    "Keyboard": "لوحة المفاتيح",
    "Copy this line's answer": "انسخ ناتج هذا السطر",
    "Copy the sheet's answer": "انسخ ناتج الورقة",
    "{0} adds up what you have copied, from any application.": "{0} يجمع ما نسخته، من أي تطبيق.",
    "Only the first {0} lines are shown and added up: a sheet shows at most {1} lines and {2} characters. The {3} lines after them are kept with the sheet as they are; Clear or Paste replaces them too.":
        "لا يُعرض ولا يُجمع إلا أول {0} سطر: تعرض الورقة {1} سطر و{2} حرف على الأكثر. أما الأسطر التالية ({3}) فمحفوظة مع الورقة كما هي، ويستبدلها «مسح» أو «لصق» أيضًا.",
    "Only the first {0} of the {1} lines were added: a sheet holds at most {2} lines and {3} characters.":
        "لم يُضف إلا أول {0} من {1} سطر: تتسع الورقة لـ{2} سطر و{3} حرف على الأكثر.",
    "Nothing was added: a sheet holds at most {0} lines and {1} characters.": "لم يُضف شيء: تتسع الورقة لـ{0} سطر و{1} حرف على الأكثر.",
};

const EXAMPLES_EN = "Type or paste numbers, one per line\n12 + 30\nrent = 1,200\nrent × 12\n20% of 150\nsum";
const EXAMPLES_AR = "اكتب الأرقام أو الصقها، رقمًا في كل سطر\n12 + 30\nإيجار = 1,200\nإيجار × 12\n20% من 150\nالمجموع";

// The short reason for each code the engine gives a line it cannot answer or does not add.
const REASONS = {
    divZero: "Division by zero",
    noRealRoot: "No real root",
    noRealResult: "No real result",
    tooLarge: "Too large",
    tooSmall: "Too small",
    notUnderstood: "Not understood",
    extraClose: "A “)” without its “(”",
    vagueDate: "Write the date year first: 2024-03-12",
    pctFirst: "Put the amount first: 150 + 20%",
    offOn: "“off” and “on” follow a percentage: 15% off 80",
    mix: "{0} and {1} do not go together",
    unitMissing: "Give every amount its unit",
    tempScales: "Temperatures add up only in one scale",
    unitProduct: "Units do not multiply here",
    currencies: "{0} and {1} are different currencies",
    currencyConversion: "Currency conversion is on the Converter page",
    noUnit: "Give the unit to convert from",
    dateNeedsUnit: "Say days, weeks, months or years",
    dateOp: "Dates do not work that way",
    dateRange: "Outside the calendar",
    wholeSpans: "Whole days, weeks, months or years only",
    noSuchDate: "No such date",
    unknownWord: "I can't read “{0}”",
    tooDeep: "Too deeply nested",
    hijriDate: "Hijri dates are worked out on the date pages",
    angleUnit: "Give the angle its unit: sin(30°)",
    otherKind: "Not added: another kind of amount",
    noCurrency: "Not added: no currency among several",
    sumTooLarge: "Not added: the sum would be too large",
    badNumber: "Not a number as written",
    reference: "A reference or phone number, not an amount",
    spaceGroups: "A space between digits is unclear here: write 2,100 or 2 + 100",
    timeZone: "Time zones are worked out on the Time page",
    disputed: "Readers differ on a ÷ b(c): write the brackets out",
    clockOrder: "Write the later time first, or “to” between them: 9:00 to 17:00",
};

// The words for a code of the engine, with the names it gives (unit symbols, currency codes).
export function errorText(code, args = []) {
    return t(REASONS[code] ?? "Not understood", ...args.map((a) => t(a)));
}

let arabic = false;

export function setLanguage(lang) {
    arabic = lang === "ar";
}

export function isArabic() {
    return arabic;
}

// The text for an English key, with {0}, {1}… filled in.
export function t(key, ...args) {
    const text = arabic && AR[key] !== undefined ? AR[key] : key;
    return text.replace(/\{(\d)\}/g, (_, n) => String(args[Number(n)] ?? ""));
}

export function examples() {
    return arabic ? EXAMPLES_AR : EXAMPLES_EN;
}

// What the message holds while a picture is being read. The application waits while it contains
// this Arabic phrase, whatever the interface language.
export const WORKING_MARK = "المسألة…";
