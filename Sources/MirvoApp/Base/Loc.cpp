#include "MirvoApp/Base/Loc.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoCore/Text/Unicode.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// \d must take the decimal digits of every script, as the tables were written against a regex
// engine that does; without Unicode properties PCRE's \d is ASCII only.
const QRegularExpression& numberPattern() {
    static const QRegularExpression pattern(QStringLiteral(R"([-+]?\d(?:[\d,]*\d)?(?:\.\d+)?)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression& pluralPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(\{([^{}|]*)\|([^{}|]*)\|([^{}|]*)\|([^{}|]*)\|([^{}|]*)\})"));
    return pattern;
}

const QRegularExpression& clockPattern() {
    static const QRegularExpression pattern(QStringLiteral(R"(^\d{1,2}:\d{2}(:\d{2})? (AM|PM)$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression& twoLettersPattern() {
    static const QRegularExpression pattern(QStringLiteral("[A-Za-z]{2}"));
    return pattern;
}

const QString numberSlot = QStringLiteral("%@");

// Counts at or beyond 2^63 do not fit the whole number the choice is made on; they take the last
// ("other") form, which is also what every count that is not a plain whole number gets.
constexpr double wholeCountLimit = 9223372036854775808.0;

/// Which of the five forms (1 to 5) a count text picks.
int pluralForm(QString count) {
    count.remove(u',');
    bool readable = false;
    const double value = count.toDouble(&readable);
    if (!readable || !std::isfinite(value) || value < 0 || std::floor(value) != value ||
        value >= wholeCountLimit) {
        return 5;
    }
    const auto n = static_cast<std::int64_t>(value);
    if (n == 1) {
        return 1;
    }
    if (n == 2) {
        return 2;
    }
    const auto rest = n % 100;
    if (rest >= 3 && rest <= 10) {
        return 3;
    }
    if (rest >= 11 && rest <= 99) {
        return 4;
    }
    return 5;
}

std::optional<QString> environmentMissFile() {
    if (!qEnvironmentVariableIsSet("MIRVO_MISSES")) {
        return std::nullopt;
    }
    return qEnvironmentVariable("MIRVO_MISSES");
}

Localizer& shared() {
    static Localizer localizer(Loc::arabic(), Loc::bundledTable(), environmentMissFile());
    return localizer;
}

} // namespace

Localizer::Localizer(bool arabic, Table table, std::optional<QString> missFile)
    : arabic_(arabic), table_(std::move(table)), missFile_(std::move(missFile)) {}

QString Localizer::t(const QString& text) {
    return translate(text, true);
}

QString Localizer::user(const QString& text) {
    return translate(text, false);
}

QString Localizer::translate(const QString& text, bool logMisses) {
    if (!arabic_ || text.isEmpty()) {
        return text;
    }
    if (auto whole = table_.constFind(text); whole != table_.constEnd()) {
        return *whole;
    }

    QString templ;
    QStringList arguments;
    qsizetype copied = 0;
    for (auto it = numberPattern().globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        templ += QStringView(text).mid(copied, match.capturedStart() - copied);
        templ += numberSlot;
        arguments.append(match.captured());
        copied = match.capturedEnd();
    }
    if (!arguments.isEmpty()) {
        templ += QStringView(text).mid(copied);
        if (auto found = table_.constFind(templ); found != table_.constEnd()) {
            return fill(*found, arguments);
        }
        // "12%" may be listed as "%@" with the sign carried by the number.
        QString withoutPercent = templ;
        withoutPercent.replace(QStringLiteral("%@%"), numberSlot);
        if (withoutPercent != templ) {
            if (auto found = table_.constFind(withoutPercent); found != table_.constEnd()) {
                qsizetype from = 0;
                for (auto& argument : arguments) {
                    const auto slot = templ.indexOf(numberSlot, from);
                    if (slot < 0) {
                        break;
                    }
                    from = slot + numberSlot.size();
                    if (from < templ.size() && templ[from] == u'%') {
                        argument += u'%';
                    }
                }
                return fill(*found, arguments);
            }
        }
    }
    return pieces(text, logMisses);
}

QString Localizer::pieces(const QString& text, bool logMisses) {
    // A result row written as text, "value  (note)": the note is a text of its own, and may hold what
    // the separators below and the label rule would cut ("A flat 3% …: the same as …").
    static const QString noteStart = QStringLiteral("  (");
    if (const auto open = text.indexOf(noteStart); open > 0 && text.endsWith(u')')) {
        const qsizetype noteFrom = open + noteStart.size();
        return translate(text.left(open), logMisses) + noteStart +
               translate(text.mid(noteFrom, text.size() - noteFrom - 1), logMisses) + u')';
    }
    static const QString separators[] = {QStringLiteral(" \u00B7 "), QStringLiteral("  \u2192  "),
                                         QStringLiteral(" + ")};
    for (const auto& separator : separators) {
        if (text.contains(separator)) {
            QStringList parts = text.split(separator);
            for (auto& part : parts) {
                part = translate(part, logMisses);
            }
            return parts.join(separator);
        }
    }

    // Label and value; a long label is more likely a sentence that happens to hold ": ". The value
    // (a number with its unit, a code, a formula) keeps its own order after the Arabic label. A label
    // may hold ": " itself ("Ratio A : B: 1 : 1.5"): the first cut whose label the table knows wins.
    static const QString colonSpace = QStringLiteral(": ");
    if (const auto first = text.indexOf(colonSpace); first >= 0) {
        qsizetype colon = first;
        for (qsizetype at = first; at >= 0; at = text.indexOf(colonSpace, at + 1)) {
            const QString label = text.left(at);
            if (translate(label, false) != label) {
                colon = at;
                break;
            }
        }
        const QString label = text.left(colon);
        if (Unicode::graphemeCount(toStdString(label)) <= 59) {
            return translate(label, logMisses) + colonSpace +
                   isolate(translate(text.mid(colon + 2), logMisses));
        }
    }

    if (clockPattern().match(text).hasMatch()) {
        QString clock = text;
        clock.replace(QStringLiteral(" AM"), QStringLiteral(" \u0635"));
        clock.replace(QStringLiteral(" PM"), QStringLiteral(" \u0645"));
        return clock;
    }
    return miss(text, logMisses);
}

QString Localizer::miss(const QString& text, bool logMisses) {
    if (!logMisses || !missFile_ || !twoLettersPattern().match(text).hasMatch()) {
        return text;
    }
    if (missed_.contains(text)) {
        return text;
    }
    missed_.insert(text);

    // The log may collect texts from pages the user typed into; keep it to the user alone.
    QFile file(*missFile_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return text;
    }
    QString line = text;
    line.replace(u'\n', QChar(0x23CE));
    line += u'\n';
    file.write(line.toUtf8());
    return text;
}

Localizer::Table Localizer::parseTable(const QByteArray& json) {
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return {};
    }
    const QJsonObject object = document.object();
    Table table;
    table.reserve(object.size());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.value().isString()) {
            return {};
        }
        table.insert(it.key(), it.value().toString());
    }
    return table;
}

QString Localizer::fill(QString translated, QStringList arguments) {
    if (arguments.isEmpty()) {
        return translated;
    }
    if (const auto group = pluralPattern().match(translated); group.hasMatch()) {
        const QString form = group.captured(pluralForm(arguments.first()));
        translated.replace(group.capturedStart(), group.capturedLength(), form);
        if (!form.contains(numberSlot)) {
            arguments.removeFirst(); // the form says the count in words
        }
    }
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        translated.replace(u'%' + QString::number(i + 1) + QStringLiteral("$@"), arguments[i]);
    }
    for (const auto& argument : std::as_const(arguments)) {
        const auto slot = translated.indexOf(numberSlot);
        if (slot < 0) {
            break;
        }
        translated.replace(slot, numberSlot.size(), argument);
    }
    return translated;
}

QString Localizer::isolate(const QString& text) {
    constexpr char16_t firstStrong = 0x2068;
    constexpr char16_t popIsolate = 0x2069;
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (line.startsWith(QChar(firstStrong)) && line.endsWith(QChar(popIsolate))) {
            continue;
        }
        // A line that starts with Arabic already runs right to left; one that starts with a Latin
        // letter, or holds digits and no letters at all, would be reordered inside Arabic text.
        bool needed = false;
        for (const QChar c : std::as_const(line)) {
            const auto direction = c.direction();
            if (direction == QChar::DirR || direction == QChar::DirAL) {
                needed = false;
                break;
            }
            if (direction == QChar::DirL) {
                needed = true;
                break;
            }
            needed = needed || c.isDigit();
        }
        if (needed) {
            line = QChar(firstStrong) + line + QChar(popIsolate);
        }
    }
    return lines.join(u'\n');
}

bool Localizer::prefersArabic(const QStringList& languages) {
    static const QRegularExpression subtagSeparator(QStringLiteral("[-_.@]"));
    for (const auto& language : languages) {
        const QString primary = language.section(subtagSeparator, 0, 0).toLower();
        if (primary == u"ar") {
            return true;
        }
        if (primary == u"en") {
            return false;
        }
    }
    return false;
}

namespace Loc {

bool arabic() {
    static const bool value = Localizer::prefersArabic(preferredLanguages());
    return value;
}

QString t(const QString& text) {
    if (!arabic() || text.isEmpty()) {
        return text;
    }
    return shared().t(text);
}

QString t(std::string_view utf8) {
    return t(toQString(utf8));
}

QString t(const char* utf8) {
    return t(toQString(utf8));
}

QString user(const QString& text) {
    if (!arabic() || text.isEmpty()) {
        return text;
    }
    return shared().user(text);
}

QString userLines(const QString& text) {
    if (!arabic() || text.isEmpty()) {
        return text;
    }
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        const QString whole = user(line);
        // A result row's line, "Label: value": the label is looked up on its own when the whole line
        // has no entry, and the value as user text.
        const auto colon = line.indexOf(QLatin1String(": "));
        if (whole == line && colon > 0) {
            const QString label = line.left(colon);
            if (const QString shown = user(label); shown != label) {
                line = shown + QStringLiteral(": ") + user(line.mid(colon + 2));
                continue;
            }
        }
        line = whole;
    }
    return lines.join(u'\n');
}

QString isolated(const QString& text) {
    return arabic() ? Localizer::isolate(text) : text;
}

QString user(std::string_view utf8) {
    return user(toQString(utf8));
}

QString user(const char* utf8) {
    return user(toQString(utf8));
}

QStringList languageList(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList();
    }
    static const QRegularExpression separators(QStringLiteral(R"re([\s,()"']+)re"));
    return value.toString().split(separators, Qt::SkipEmptyParts);
}

QStringList preferredLanguages() {
    const QStringList chosen = languageList(UserDefaults::value(QStringLiteral("AppleLanguages")));
    if (!chosen.isEmpty()) {
        return chosen;
    }
    return QLocale::system().uiLanguages();
}

Localizer::Table bundledTable() {
    QFile file(QStringLiteral(":/ar.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return Localizer::parseTable(file.readAll());
}

void installTranslator(QCoreApplication& app) {
    // Numbers are Western in both languages: widgets that format by their locale (spin boxes, Qt's
    // own dialogs) must not take Eastern Arabic digits from an Arabic system locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (!arabic()) {
        return;
    }
    auto* qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::Arabic), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
    }
}

} // namespace Loc
