#pragma once

// Display-time translation into Arabic. The interface is written in English; pages hand every text
// they are about to show to Loc::t: the fixed ones (captions, button titles, help lines, placeholders,
// menus) and the computed ones (row labels and values, composed lines with numbers, clock times).
// Loc::t finds them in the one Arabic table (Resources/ar.json) whole, as a number template, or piece
// by piece, and reports what it cannot find to the translators' log (MIRVO_MISSES), which the Arabic
// run of every page suite checks. In English Loc::t gives every text back unchanged.
//
// A text with values in it is translated as a template, "%@" for each value, and filled after
// (Localizer::fill): Localizer::fill(Loc::t("Version %@"), {version}). A caption shown in capitals is
// stored as written and upper-cased after Loc::t, so the table holds it once.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <string_view>

class QCoreApplication;

/// The translation engine behind Loc. The process has one, built on first use from the bundled table;
/// tests build their own over a small fixture table.
class Localizer {
public:
    using Table = QHash<QString, QString>;

    Localizer(bool arabic, Table table, std::optional<QString> missFile);

    bool arabic() const { return arabic_; }

    /// The text to show for an English interface text.
    QString t(const QString& text);
    /// The same for text the user wrote (history titles, summaries and details, notes, holiday names,
    /// the database path): translated alike where the table knows a piece of it, but a miss is never
    /// written to the translators' log, so nothing private ends up in that file.
    QString user(const QString& text);

    /// The table of a JSON object whose values are all strings; empty for anything else.
    static Table parseTable(const QByteArray& json);
    /// Puts number texts into a translated template: the first five-form group "{one|two|few|many|other}"
    /// is resolved by the first number, then "%1$@"-style and "%@" placeholders are filled.
    static QString fill(QString translated, QStringList arguments);
    /// Whether the first of the user's languages that the program offers (Arabic or English) is
    /// Arabic; English when neither is listed.
    static bool prefersArabic(const QStringList& languages);
    /// Each line of `text` that starts with a Latin letter, or holds digits and no letter, set apart
    /// as a first-strong isolate (U+2068 … U+2069), so that numbers, codes, units and formulas keep
    /// their own order inside Arabic text. Lines that start with Arabic, lines without digits or
    /// letters and lines already isolated are left as they are.
    static QString isolate(const QString& text);

private:
    QString translate(const QString& text, bool logMisses);
    QString pieces(const QString& text, bool logMisses);
    QString miss(const QString& text, bool logMisses);

    bool arabic_;
    Table table_;
    std::optional<QString> missFile_;
    QSet<QString> missed_;
};

namespace Loc {

/// Whether the interface runs in Arabic. Decided once, on first use, and fixed for the run: a
/// language change takes effect through a relaunch.
bool arabic();

QString t(const QString& text);
QString t(std::string_view utf8);
QString t(const char* utf8);
/// For user-authored text; see Localizer::user.
QString user(const QString& text);
/// User text of several lines, each line translated on its own (a history entry's detail).
QString userLines(const QString& text);
QString user(std::string_view utf8);
QString user(const char* utf8);

/// For showing: in Arabic, each line of `text` isolated (Localizer::isolate) so that computed or
/// typed text standing in an Arabic line keeps its own order; in English the text unchanged.
/// Never for what is copied: the clipboard gets the text without the marks.
QString isolated(const QString& text);

/// The user's languages, most preferred first: the "AppleLanguages" default (written by the language
/// switch, or given for one run as `-AppleLanguages ar`), else the system's interface languages
/// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
QStringList preferredLanguages();
/// Reads a language list as the defaults hold it: a list, or a text such as "ar", "(ar, en)" or "ar,en".
QStringList languageList(const QVariant& value);

/// The bundled Arabic table (":/ar.json"); empty when it cannot be read.
Localizer::Table bundledTable();

/// Makes numbers Western in both languages and, in Arabic, installs Qt's own Arabic texts (its dialogs'
/// and context menus'), where the system has them. Call once, after the application object exists
/// and before any window is built.
void installTranslator(QCoreApplication& app);

} // namespace Loc
