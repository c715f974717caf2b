#include "MirvoApp/Views/Calendar/CalendarLook.h"

#include "MirvoApp/Base/Module.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QLabel>
#include <QVBoxLayout>

namespace CalendarLook {

QColor tint() {
    return Module(Module::calendar).tint().color();
}

QColor tertiary(bool dark) {
    // Small text (week numbers, the letters over the small months) needs 4.5:1 however quiet it is
    // meant to look: a fainter grey than the secondary text colour does not reach it.
    return Theme::secondaryText(dark);
}

QLabel* captionLabel(QWidget* parent, Theme::Font role) {
    auto* label = new MeasuredLabel(parent);
    label->setTextFormat(Qt::PlainText);
    Zoom::setFont(label, role);
    return label;
}

QVBoxLayout* accentCardColumn(QWidget* view) {
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new Card(std::nullopt, std::nullopt, Theme::accent(), view);
    outer->addWidget(card);
    return card->contentLayout();
}

} // namespace CalendarLook
