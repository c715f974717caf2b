/*
 * Writes converted values and headlines as display text and builds the caption-and-list column for
 * the pickers. headline() fills the one template that both a fresh label and recordedHeadline()
 * use; the latter first takes the recorded English label apart. In Arabic, isolated() wraps the
 * pieces that must read left to right.
 */
#include "MirvoApp/Views/Converter/ConverterParts.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoCore/Exchange/Currency.h"
#include "MirvoCore/Exchange/UnitConvert.h"
#include "MirvoCore/Numbers/Numeric.h"
#include "MirvoCore/Text/Unicode.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace Converter {

std::string figure(const Decimal& value) {
    Decimal magnitude = value.abs();
    // Multiplying by ten never brings zero up to 1, so it is answered before the loop.
    if (!(magnitude > Decimal(0))) {
        return "0";
    }
    // For 0.00123456789 three steps give 1.23456789 and 9 places, hence 0.001234568. The loop's
    // last step goes from 23 to 24 places, which bounds it for tiny values.
    int places = 6;
    while (magnitude < Decimal(1) && places <= 23) {
        magnitude *= Decimal(10);
        ++places;
    }
    return Num::string(value, places, true);
}

QString headline(const QString& quantity, const QString& target, bool shown) {
    return Localizer::fill(Loc::t("%@ in %@"), {shown ? isolated(quantity) : quantity, target});
}

std::optional<QString> recordedHeadline(const QString& label) {
    // "<amount> <symbol or code> in <unit's lower-cased name or code>", as the tabs write it in English.
    static const QRegularExpression recorded(QStringLiteral(R"(^([-+]?[\d,]+(?:\.\d+)?) (\S+) in (.+)$)"));
    const QRegularExpressionMatch match = recorded.match(label);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    if (!Loc::arabic()) {
        return label; // as the tabs write it
    }
    // "70 °F in celsius" gives "70", "°F" and "celsius".
    const QString quantity = match.captured(1) + u' ' + match.captured(2);
    const QString target = match.captured(3);
    const std::string to = toStdString(target);
    // Both sides must be catalogue codes; a unit symbol that merely looks like a code is not
    // enough.
    if (CurrencyCatalogue::names().count(toStdString(match.captured(2))) &&
        CurrencyCatalogue::names().count(to)) {
        return headline(quantity, isolated(target), true);
    }
    for (const UnitKind kind : UnitKinds::allCases) {
        for (const UnitDef& unit : UnitConvert::units(kind)) {
            // The label holds the name in lower case, so the table's name is lowered before
            // comparing. The first match in the order of the kinds wins.
            if (Unicode::lowercased(unit.name) == to) {
                const auto arabic = UnitDef::arabic(unit.id);
                return headline(quantity, arabic ? toQString(*arabic) : Loc::t(unit.name), true);
            }
        }
    }
    // A unit this version does not know: its name is the program's text, and the translators' log hears
    // of it.
    return headline(quantity, Loc::t(target), true);
}

QColor tint() {
    return QColor::fromRgbF(0.10f, 0.65f, 0.62f);
}

QString isolated(const QString& text) {
    return Loc::arabic() ? QChar(0x2066) + text + QChar(0x2069) : text;
}

QWidget* pickerColumn(const QString& label, QComboBox* picker, double width) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(layout, 6);
    // Translated first and upper-cased after, because the lookup needs the label as it was passed.
    auto* caption = new MeasuredLabel(Loc::t(label).toUpper(), column);
    caption->setObjectName(QStringLiteral("caption"));
    Zoom::setFont(caption, Theme::Font::sectionLabel, Theme::sectionLabelTracking());
    Theme::useSecondaryText(caption);
    layout->addWidget(caption);
    Zoom::setFont(picker, Theme::Font::body);
    Zoom::setFixedWidth(picker, width);
    picker->setParent(column);
    layout->addWidget(picker);
    return column;
}

} // namespace Converter
