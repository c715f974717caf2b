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
</TS>
