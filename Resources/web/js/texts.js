// The page's texts in English and Arabic. Numbers in the texts are Western digits in both.

const AR = {
    "Calculator": "الحاسبة",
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
    "Line {0}: {1}": "السطر {0}: {1}",
    "The clipboard is empty.": "الحافظة فارغة.",
    "The clipboard holds no text.": "لا نص في الحافظة.",
    "Read the text in this picture?": "أأقرأ النص في هذه الصورة؟",
    "Read the text in these {0} pictures?": "أأقرأ النص في هذه الصور ({0})؟",
    "Read": "اقرأ",
    "Dismiss": "تجاهل",
    "Reading text from pictures is not available here.": "قراءة النص من الصور غير متاحة هنا.",
    "Reading the picture…": "جارٍ قراءة المسألة…",
    "No text was found in the picture.": "لم يُعثر على نص في الصورة.",
    "Last of {0} numbers on this line": "آخر الأرقام ({0}) في هذا السطر",
    "The lines above add up to {0}": "مجموع الأسطر السابقة {0}",
    "Used by a line below": "يستعمله سطر لاحق",
    "Not counted: a percentage": "لا يُحسب: نسبة مئوية",
    "Sheet answer": "ناتج الورقة",
    "Keyboard": "لوحة المفاتيح",
    "Copy this line's answer": "انسخ ناتج هذا السطر",
    "Copy the sheet's answer": "انسخ ناتج الورقة",
    "{0} adds up what you have copied, from any application.": "{0} يجمع ما نسخته، من أي تطبيق.",
};

const EXAMPLES_EN = "Type or paste numbers, one per line\n12 + 30\nrent = 1,200\nrent × 12\n20% of 150\nsum";
const EXAMPLES_AR = "اكتب الأرقام أو الصقها، رقمًا في كل سطر\n12 + 30\nإيجار = 1,200\nإيجار × 12\n20% من 150\nالمجموع";

const ERRORS = {
    divZero: "Division by zero",
    noRealRoot: "No real root",
    noRealResult: "No real result",
    tooLarge: "Too large",
};

// The words for an error code of the engine.
export function errorText(code) {
    return t(ERRORS[code] ?? String(code));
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
