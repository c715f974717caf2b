<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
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
<context>
    <name>LanguageSwitch</name>
    <message>
        <source>Mirvo Oskel could not start again in the new language: %1</source>
        <translation>تعذّر تشغيل Mirvo Oskel من جديد باللغة الجديدة: %1</translation>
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
        <source>Mirvo Oskel</source>
        <translation>Mirvo Oskel</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>الإصدار %1</translation>
    </message>
</context>
</TS>
