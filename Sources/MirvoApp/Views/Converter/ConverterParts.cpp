#include "MirvoApp/Views/Converter/ConverterParts.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoCore/Numbers/Numeric.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace Converter {

std::string figure(const Decimal& value) {
    Decimal magnitude = value.abs();
    if (!(magnitude > Decimal(0))) {
        return "0";
    }
    int places = 6;
    while (magnitude < Decimal(1) && places <= 23) {
        magnitude *= Decimal(10);
        ++places;
    }
    return Num::string(value, places, true);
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
