#include "MirvoApp/Views/Calendar/CalendarKeys.h"

#include "MirvoApp/Views/Calendar/CalendarPageModel.h"
#include "MirvoApp/Views/Calendar/DayTile.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

CalendarKeys::CalendarKeys(CalendarPageModel& model, QWidget* page)
    : QObject(page), model_(model), page_(page) {}

CalendarKeys::~CalendarKeys() {
    stop();
}

void CalendarKeys::start() {
    if (installed_ || !qApp) {
        return;
    }
    qApp->installEventFilter(this);
    installed_ = true;
}

void CalendarKeys::stop() {
    if (!installed_) {
        return;
    }
    if (qApp) {
        qApp->removeEventFilter(this);
    }
    installed_ = false;
}

bool CalendarKeys::typingWidget(const QWidget* widget) {
    if (!widget) {
        return false;
    }
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)) {
        return true;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        return combo->isEditable();
    }
    return false;
}

bool CalendarKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !page_ || !page_->isVisible()) {
        return false;
    }
    const auto* target = qobject_cast<const QWidget*>(watched);
    if (!target || target->window() != page_->window()) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Shift, Caps Lock and the keypad do not count: Shift-Right steps like Right.
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!plain) {
        return false;
    }
    // The focus widget of the active window, or, in a window that is not active, the widget the key
    // was sent to.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget() ||
        typingWidget(QApplication::focusWidget()) || typingWidget(target)) {
        return false;
    }
    // A day of the grid with the focus walks the grid with the arrows itself; T and the digits still
    // act on the page.
    const bool arrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                       key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
    if (arrow && qobject_cast<const DayTile*>(QApplication::focusWidget())) {
        return false;
    }
    return model_.handleKey(key->key(), key->text(), plain);
}
