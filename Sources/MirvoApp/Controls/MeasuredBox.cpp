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

/// The widest name of a list of names in a font: measured, or being measured on another thread.
struct Widest {
    std::shared_future<std::vector<int>> widths;
    std::size_t index = 0;
    /// A box has taken it (the lists expected ahead and not taken yet are counted).
    bool taken = false;
};

QString widestKey(const QFont& font, const QStringList& names) {
    std::size_t hash = 0;
    for (const QString& name : names) {
        hash = qHashMulti(hash, name);
    }
    return font.key() + u'|' + QString::number(names.size()) + u'|' + QString::number(hash);
}

/// Every list's widest name measured or expected this run, by `widestKey`. On the main thread only.
QHash<QString, Widest>& widest() {
    static QHash<QString, Widest> known;
    return known;
}

/// The width of the widest of `names` in `font`, measured on a thread of its own: the fonts of scripts
/// the window does not otherwise draw (the languages' own names, say) are loaded into that thread's font
/// cache and go with it, where measuring in the window left them, and the glyphs measured, in the
/// window's cache for the rest of the run.
int widestName(const QFont& font, const QStringList& names) {
    int widest = 0;
    std::unique_ptr<QThread> thread(
        QThread::create([local = MeasuredBox::fontForThread(font), &names, &widest] {
            widest = MeasuredBox::widestNames(local, {names}).front();
        }));
    thread->start();
    thread->wait();
    return widest;
}

} // namespace

QFont MeasuredBox::fontForThread(const QFont& font) {
    // A copy shares the font's private data, whose engines would then come from the other thread's
    // cache; setting a family list detaches it into data of its own, with no engines yet.
    QFont own = font;
    own.setFamilies(own.families());
    return own;
}

std::vector<int> MeasuredBox::widestNames(const QFont& font, const std::vector<QStringList>& lists) {
    // Measured in a font of this call's own, which takes its engines from this thread's cache and lets
    // them go here: the font given may be shared by copies made on another thread.
    const QFont own = fontForThread(font);
    const QFontMetrics metrics(own);
    QHash<QString, int> widths;
    std::vector<int> widest;
    widest.reserve(lists.size());
    for (const QStringList& names : lists) {
        int width = 0;
        for (const QString& name : names) {
            auto known = widths.constFind(name);
            if (known == widths.cend()) {
                known = widths.insert(name, metrics.boundingRect(name).width());
            }
            width = std::max(width, *known);
        }
        widest.push_back(width);
    }
    return widest;
}

bool MeasuredBox::known(const QFont& font, const QStringList& names) {
    return widest().contains(widestKey(font, names));
}

void MeasuredBox::expect(const QFont& font, const std::vector<QStringList>& lists,
                         std::shared_future<std::vector<int>> widths) {
    for (std::size_t i = 0; i < lists.size(); ++i) {
        widest().insert(widestKey(font, lists[i]), Widest{widths, i, false});
    }
}

int MeasuredBox::expectedLeft() {
    const auto& known = widest();
    return int(std::count_if(known.cbegin(), known.cend(), [](const Widest& list) { return !list.taken; }));
}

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
    if (!apart_) {
        return ChoiceBox::sizeHint();
    }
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
    const QString listKey = widestKey(font(), names);
    auto list = widest().find(listKey);
    if (list == widest().end()) {
        std::promise<std::vector<int>> measuredNow;
        measuredNow.set_value({widestName(font(), names)});
        list = widest().insert(listKey, Widest{measuredNow.get_future().share(), 0, false});
    }
    list->taken = true;
    // What QComboBox works out from its names' widths: its text line, then the style's frame and arrow.
    QSize size(list->widths.get().at(list->index),
               std::max(int(std::ceil(QFontMetricsF(font()).height())), 14) + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, size, this);
}

QSize MeasuredBox::minimumSizeHint() const {
    return minimumContentsLength() == 0 ? sizeHint() : ChoiceBox::minimumSizeHint();
}
