<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>AmountWordsView</name>
    <message>
        <source>Copy</source>
        <translation>نسخ</translation>
    </message>
</context>
<context>
    <name>CalendarPageModel</name>
    <message>
        <source>Open %1 %2</source>
        <translation>فتح %1 %2</translation>
    </message>
    <message>
        <source>Copy “%1”</source>
        <translation>نسخ «%1»</translation>
    </message>
</context>
<context>
    <name>CalendarView</name>
    <message>
        <source>Today</source>
        <translation>اليوم</translation>
    </message>
    <message>
        <source>Copy this view as a table — pastes into LibreOffice Impress and Writer as a table</source>
        <translation>انسخ هذا العرض كجدول — يُلصق في LibreOffice Impress وWriter جدولًا</translation>
    </message>
    <message>
        <source>Copy as image</source>
        <translation>نسخ كصورة</translation>
    </message>
    <message>
        <source>Copy as plain text</source>
        <translation>نسخ كنص عادي</translation>
    </message>
    <message>
        <source>Copy as tab-separated</source>
        <translation>نسخ مفصولًا بعلامات الجدولة</translation>
    </message>
    <message>
        <source>Copy the month-by-month summary</source>
        <translation>نسخ الملخّص شهرًا بشهر</translation>
    </message>
    <message>
        <source>Event on these days</source>
        <translation>حدث في هذه الأيام</translation>
    </message>
    <message>
        <source>Save event</source>
        <translation>حفظ الحدث</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>مسح</translation>
    </message>
    <message>
        <source>The event could not be saved.</source>
        <translation>تعذّر حفظ الحدث.</translation>
    </message>
    <message>
        <source>The month grid with these days highlighted and the event underneath</source>
        <translation>شبكة الشهر مع إبراز هذه الأيام والحدث تحتها</translation>
    </message>
    <message>
        <source>Copy as a list</source>
        <translation>نسخ كقائمة</translation>
    </message>
    <message>
        <source>Unmark all</source>
        <translation>إلغاء تحديد الكل</translation>
    </message>
    <message>
        <source>Open in Day view</source>
        <translation>فتح في عرض اليوم</translation>
    </message>
    <message>
        <source>Copy table</source>
        <translation>نسخ الجدول</translation>
    </message>
    <message>
        <source>Copy month, marked</source>
        <translation>نسخ الشهر مع التحديد</translation>
    </message>
</context>
<context>
    <name>CurrencyModel</name>
    <message>
        <source>Nothing saved yet.</source>
        <translation>لم يُحفظ شيء بعد.</translation>
    </message>
    <message>
        <source>Rates against %1 from %2, fetched %3.</source>
        <translation>الأسعار مقابل %1 من %2، جُلبت %3.</translation>
    </message>
</context>
<context>
    <name>CurrencySection</name>
    <message>
        <source>Frequently used</source>
        <translation>الأكثر استخدامًا</translation>
    </message>
    <message>
        <source>All currencies</source>
        <translation>كل العملات</translation>
    </message>
    <message>
        <source>Refresh rates</source>
        <translation>تحديث الأسعار</translation>
    </message>
    <message>
        <source>Fetch today&apos;s rates</source>
        <translation>اجلب أسعار اليوم</translation>
    </message>
    <message>
        <source>These rates are more than a day old, and are still the ones being used.</source>
        <translation>مضى على هذه الأسعار أكثر من يوم، وما زالت هي المستخدمة.</translation>
    </message>
    <message>
        <source>Refreshing…</source>
        <translation>جارٍ التحديث…</translation>
    </message>
</context>
<context>
    <name>DateInput</name>
    <message>
        <source>/</source>
        <translation>/</translation>
    </message>
    <message>
        <source>Pick from a calendar</source>
        <translation>اختر من التقويم</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>اليوم</translation>
    </message>
    <message>
        <source>Click to copy this date</source>
        <translation>انقر لنسخ هذا التاريخ</translation>
    </message>
    <message>
        <source>Not a real date</source>
        <translation>ليس تاريخًا حقيقيًا</translation>
    </message>
</context>
<context>
    <name>LanguageSwitch</name>
    <message>
        <source>Mirvo Oskel could not start again in the new language: %1</source>
        <translation>تعذّر تشغيل ميرفو أوسكل من جديد باللغة الجديدة: %1</translation>
    </message>
</context>
<context>
    <name>LoanView</name>
    <message>
        <source>Rate type</source>
        <translation>نوع الفائدة</translation>
    </message>
</context>
<context>
    <name>Menus</name>
    <message>
        <source>&amp;File</source>
        <translation>ملف</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>إنهاء</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>تحرير</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>تراجع</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>إعادة</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>قص</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>نسخ</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>لصق</translation>
    </message>
    <message>
        <source>Paste and Match Style</source>
        <translation>لصق ومطابقة النمط</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>تحديد الكل</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>انتقال</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Version %1</source>
        <translation>الإصدار %1</translation>
    </message>
</context>
<context>
    <name>TableBlockEditor</name>
    <message>
        <source>Row</source>
        <translation>صف</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>عمود</translation>
    </message>
    <message>
        <source>Use the first row as column headings</source>
        <translation>اجعل الصف الأول عناوين للأعمدة</translation>
    </message>
    <message>
        <source>Flip</source>
        <translation>قلب</translation>
    </message>
    <message>
        <source>Swap rows and columns</source>
        <translation>بدّل الصفوف والأعمدة</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>نسخ</translation>
    </message>
    <message>
        <source>Copy as table</source>
        <translation>نسخ كجدول</translation>
    </message>
    <message>
        <source>Copy as image</source>
        <translation>نسخ كصورة</translation>
    </message>
    <message>
        <source>Copy as Markdown</source>
        <translation>نسخ بصيغة Markdown</translation>
    </message>
    <message>
        <source>Copy as tab-separated</source>
        <translation>نسخ مفصولًا بعلامات الجدولة</translation>
    </message>
    <message>
        <source>Back to text</source>
        <translation>العودة إلى نص</translation>
    </message>
    <message>
        <source>Remove this table</source>
        <translation>احذف هذا الجدول</translation>
    </message>
    <message>
        <source>Header on</source>
        <translation>العناوين مفعّلة</translation>
    </message>
    <message>
        <source>Header off</source>
        <translation>العناوين معطّلة</translation>
    </message>
    <message>
        <source>Unnumber</source>
        <translation>إزالة الترقيم</translation>
    </message>
    <message>
        <source>Number rows</source>
        <translation>ترقيم الصفوف</translation>
    </message>
    <message>
        <source>Remove the numbering column</source>
        <translation>احذف عمود الترقيم</translation>
    </message>
    <message>
        <source>Put the list numbering back as a first column</source>
        <translation>أعد ترقيم القائمة عمودًا أول</translation>
    </message>
    <message>
        <source>Sort by this column</source>
        <translation>رتّب حسب هذا العمود</translation>
    </message>
    <message>
        <source>Remove this column</source>
        <translation>احذف هذا العمود</translation>
    </message>
    <message>
        <source>Remove this row</source>
        <translation>احذف هذا الصف</translation>
    </message>
</context>
<context>
    <name>TableBlockModel</name>
    <message numerus="yes">
        <source>%n row</source>
        <comment>table size</comment>
        <translation>
            <numerusform>صف واحد</numerusform>
            <numerusform>صف واحد</numerusform>
            <numerusform>صف واحد</numerusform>
            <numerusform>صف واحد</numerusform>
            <numerusform>صف واحد</numerusform>
            <numerusform>صف واحد</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n rows</source>
        <comment>table size</comment>
        <translation>
            <numerusform>%n صف</numerusform>
            <numerusform>صف واحد</numerusform>
            <numerusform>صفّان</numerusform>
            <numerusform>%n صفوف</numerusform>
            <numerusform>%n صفًا</numerusform>
            <numerusform>%n صف</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n column</source>
        <comment>table size</comment>
        <translation>
            <numerusform>عمود واحد</numerusform>
            <numerusform>عمود واحد</numerusform>
            <numerusform>عمود واحد</numerusform>
            <numerusform>عمود واحد</numerusform>
            <numerusform>عمود واحد</numerusform>
            <numerusform>عمود واحد</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n columns</source>
        <comment>table size</comment>
        <translation>
            <numerusform>%n عمود</numerusform>
            <numerusform>عمود واحد</numerusform>
            <numerusform>عمودان</numerusform>
            <numerusform>%n أعمدة</numerusform>
            <numerusform>%n عمودًا</numerusform>
            <numerusform>%n عمود</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 × %2</source>
        <comment>table size: rows, then columns</comment>
        <translation>%1 × %2</translation>
    </message>
</context>
<context>
    <name>TimeInput</name>
    <message>
        <source>:</source>
        <translation>:</translation>
    </message>
    <message>
        <source>AM</source>
        <translation>ص</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>م</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>الآن</translation>
    </message>
</context>
</TS>
