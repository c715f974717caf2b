#include "MirvoApp/Controls/MeasuredBox.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

/// The width of the widest of `names` in `font`, as QComboBox measures its names, worked out on a thread
/// of its own: the fonts of scripts the window does not otherwise draw (the languages' own names, say)
/// are loaded into that thread's font cache and go with it, where measuring in the window left them, and
/// the glyphs measured, in the window's cache for the rest of the run.
int widestName(const QFont& font, const QStringList& names) {
    int widest = 0;
    std::unique_ptr<QThread> thread(QThread::create([&font, &names, &widest] {
        // A font of the thread's own: a copy shares the window's private data, whose engines would then
        // come from this thread's cache.
        QFont local = font;
        const bool kerning = local.kerning();
        local.setKerning(!kerning);
        local.setKerning(kerning);
        const QFontMetrics metrics(local);
        for (const QString& name : names) {
            widest = std::max(widest, metrics.boundingRect(name).width());
        }
    }));
    thread->start();
    thread->wait();
    return widest;
}

} // namespace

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
    const QSize size = measure();
    measured.insert(key, size);
    return size;
}

QSize MeasuredBox::measure() const {
    const bool namesAlone =
        (sizeAdjustPolicy() == AdjustToContents || sizeAdjustPolicy() == AdjustToContentsOnFirstShow) &&
        minimumContentsLength() == 0 && placeholderText().isEmpty() && count() > 0;
    QStringList names;
    for (int i = 0; namesAlone && i < count(); ++i) {
        if (!itemIcon(i).isNull()) {
            return ChoiceBox::sizeHint();
        }
        names.append(itemText(i));
    }
    if (!namesAlone) {
        return ChoiceBox::sizeHint();
    }
    // What QComboBox works out from its names' widths: its text line, then the style's frame and arrow.
    QSize size(widestName(font(), names), std::max(int(std::ceil(QFontMetricsF(font()).height())), 14) + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, size, this);
}

QSize MeasuredBox::minimumSizeHint() const {
    return minimumContentsLength() == 0 ? sizeHint() : ChoiceBox::minimumSizeHint();
}
