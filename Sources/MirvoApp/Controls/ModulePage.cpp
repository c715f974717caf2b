#include "MirvoApp/Controls/ModulePage.h"

#include "MirvoApp/Controls/PageChrome.h"

#include <QShowEvent>
#include <QVBoxLayout>

ModulePage::ModulePage(Module module, QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    chrome_ = new PageChrome(module, this);
    outer->addWidget(chrome_);
    content_ = chrome_->contentLayout();
}

void ModulePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show is the window coming back from the system (un-minimised, uncovered); only a
    // real showing of the page counts as its appearing.
    if (!event->spontaneous()) {
        appear();
    }
}
