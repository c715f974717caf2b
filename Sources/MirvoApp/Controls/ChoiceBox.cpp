#include "MirvoApp/Controls/ChoiceBox.h"

#include <QAbstractItemView>
#include <QEvent>

#include <cstring>

bool ChoiceBox::listMade() const {
    for (const QObject* child : children()) {
        if (std::strcmp(child->metaObject()->className(), "QComboBoxPrivateContainer") == 0) {
            return true;
        }
    }
    return false;
}

QSize ChoiceBox::sizeHint() const {
    measured_ = true;
    return QComboBox::sizeHint();
}

QSize ChoiceBox::minimumSizeHint() const {
    measured_ = true;
    return QComboBox::minimumSizeHint();
}

void ChoiceBox::changeEvent(QEvent* event) {
    // Before the box was measured, QComboBox's answer to a new font is only to give it to the list (and
    // to forget sizes it has not measured yet).
    if (event->type() == QEvent::FontChange && !measured_ && !isEditable() && !listMade()) {
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

void ChoiceBox::showPopup() {
    QWidget* list = view()->window();
    if (list != window() && list->font() != font()) {
        list->setFont(font());
        view()->doItemsLayout();
    }
    QComboBox::showPopup();
}
