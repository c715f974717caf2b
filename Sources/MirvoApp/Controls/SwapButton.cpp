/*
 * Builds a column with an optional blank caption line above a symbol button, and passes the
 * button's clicks on to the caller's function without touching any values itself.
 */
#include "MirvoApp/Controls/SwapButton.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SwapButton::SwapButton(std::function<void()> action, QString label, QString help, bool alignsWithField,
                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("swapButton"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(column, 6);
    if (alignsWithField) {
        // A blank line in the caption font takes exactly the height of a field's caption.
        auto* blank = new MeasuredLabel(QStringLiteral(" "), this);
        blank->setObjectName(QStringLiteral("swapSpacer"));
        Zoom::setFont(blank, Theme::Font::sectionLabel, Theme::sectionLabelTracking());
        column->addWidget(blank);
    }
    button_ = new SymbolButton(QStringLiteral("arrow.left.arrow.right"), Loc::t(label), this);
    button_->setToolTip(Loc::t(help));
    column->addWidget(button_);
    // The function is moved into the connection and lives as long as it does; `this` as context
    // ends the connection with the widget. Calling an empty std::function would throw, so a button
    // made without an action does nothing.
    connect(button_, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
}
