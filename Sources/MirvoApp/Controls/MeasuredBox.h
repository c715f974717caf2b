#pragma once

// A combo box whose size is measured once a run for its names, font and style. Qt measures every name of
// a box for its size hint, and again for its minimum size, each time the box is made: a tenth of a
// frame for a box of some hundreds of names (the time zones, the currencies) on every opening of its
// page. The sizes are the ones Qt measures; its minimum is its size hint, as Qt's is for a box with no
// minimum contents length (Qt keeps the minimum it measured first when the names change; this one
// follows them). A box set to measure apart measures its names on a thread of their own, so that fonts
// loaded only to measure them (the languages' own names on the translate page) do not stay loaded in the
// window; the others measure them in the window, whose fonts draw them anyway, without the wait for a
// thread that loads its fonts anew.
//
//     auto* zones = new MeasuredBox(row);
//     zones->setSizeAdjustPolicy(QComboBox::AdjustToContents);
//     zones->addItems(names);
//
// Names known before their box is made can be measured ahead, on a thread started at a quiet moment,
// so that the box's page does not wait for that thread when it opens:
//
//     const QFont font = ...;                        // the font the box will have
//     if (!MeasuredBox::known(font, names)) {
//         std::promise<std::vector<int>> widths;
//         MeasuredBox::expect(font, {names}, widths.get_future().share());
//         std::thread thread([font = MeasuredBox::fontForThread(font), names, widths = std::move(widths)]()
//         mutable {
//             widths.set_value(MeasuredBox::widestNames(font, {names}));
//         });
//     }

#include "MirvoApp/Controls/ChoiceBox.h"

#include <QFont>
#include <QStringList>

#include <future>
#include <vector>

class MeasuredBox : public ChoiceBox {
    Q_OBJECT

public:
    using ChoiceBox::ChoiceBox;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// Whether the names are measured on a thread of their own (see above); not by default.
    void setMeasuredApart(bool apart) { apart_ = apart; }
    bool measuredApart() const { return apart_; }

    /// A copy of `font` that shares nothing with it, to be handed to another thread, which then loads
    /// its engines into its own font cache. Made on the thread that owns `font`.
    static QFont fontForThread(const QFont& font);
    /// The width of the widest name of each list in `font`, as QComboBox measures its names, worked out
    /// on the calling thread in a font of its own; `font` comes from `fontForThread` when the calling
    /// thread is not the font's.
    static std::vector<int> widestNames(const QFont& font, const std::vector<QStringList>& lists);
    /// Whether boxes with `names` in `font` have their widest name measured or expected already.
    static bool known(const QFont& font, const QStringList& names);
    /// Boxes made later with one of `lists` (none of them `known`) as their names, in `font`, take their
    /// widest name from `widths` (the `widestNames` of those lists, being worked out on another thread),
    /// waiting for it if need be, instead of measuring their names again. On the main thread.
    static void expect(const QFont& font, const std::vector<QStringList>& lists,
                       std::shared_future<std::vector<int>> widths);
    /// How many of the lists given to `expect` no box has taken yet.
    static int expectedLeft();

private:
    QSize measure() const;

    bool apart_ = false;
};
