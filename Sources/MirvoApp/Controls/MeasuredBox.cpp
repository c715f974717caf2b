#include "MirvoApp/Controls/MeasuredBox.h"

#include <QHash>
#include <QStyle>

QSize MeasuredBox::sizeHint() const {
    std::size_t names = 0;
    for (int i = 0; i < count(); ++i) {
        names = qHashMulti(names, itemText(i));
    }
    const QString key = font().key() + u'|' + style()->name() + u'|' + QString::number(iconSize().width()) +
                        u'|' + QString::number(int(sizeAdjustPolicy())) + u'|' +
                        QString::number(minimumContentsLength()) + u'|' + QString::number(count()) + u'|' +
                        QString::number(names);
    static QHash<QString, QSize> measured;
    const auto known = measured.constFind(key);
    if (known != measured.cend()) {
        return *known;
    }
    const QSize size = ChoiceBox::sizeHint();
    measured.insert(key, size);
    return size;
}

QSize MeasuredBox::minimumSizeHint() const {
    return minimumContentsLength() == 0 ? sizeHint() : ChoiceBox::minimumSizeHint();
}
