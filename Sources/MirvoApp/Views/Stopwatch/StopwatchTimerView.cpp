/*
 * Builds the page's two cards once and afterwards only shows, hides and refills their parts.
 * Button presses go to the model or straight to the clock; refresh() then reads the tab, the
 * titles, the enabled states and the lap rows back from the model. Between refreshes two repeating
 * timers call redrawFaces(), as the moving time needs no other update. Both contents must be built
 * before refresh() first runs, since it uses their widgets without checking for null.
 */
#include "MirvoApp/Views/Stopwatch/StopwatchTimerView.h"

#include "MirvoApp/Base/ClockState.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/IntField.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/SymbolLine.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

/// A progress bar that asks for its whole maximum width: centred in a column, a bar gets no more than
/// it asks for, and a plain one asks for about 90 points.
class WideBar final : public QProgressBar {
public:
    using QProgressBar::QProgressBar;
    // Needs a maximum set on the bar: without one, Qt's default limit of 16,777,215 would be the
    // width asked for.
    QSize sizeHint() const override { return {maximumWidth(), QProgressBar::sizeHint().height()}; }
};

/// The faces: 54 points, semibold, left to right in both languages.
QLabel* face(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setLayoutDirection(Qt::LeftToRight);
    // Plain text keeps Qt from inspecting the string for markup at each of the frequent redraws.
    label->setTextFormat(Qt::PlainText);
    Zoom::setSystemFont(label, 54, QFont::DemiBold);
    return label;
}

/// Buttons that never take the keyboard focus, so Space reaches only the stopwatch's shortcut.
QPushButton* button(const QString& name, QWidget* parent) {
    auto* made = new QPushButton(parent);
    made->setObjectName(name);
    made->setFocusPolicy(Qt::NoFocus);
    made->setCursor(Qt::PointingHandCursor);
    Zoom::setFont(made, Theme::Font::body);
    Zoom::setMinimumWidth(made, 90);
    return made;
}

// Lays the widgets side by side between two equal stretches, so they stay together in the middle
// at any width. Each widget is taken over from the parent it was made with and is then destroyed
// with the row.
QWidget* centredRow(std::initializer_list<QWidget*> widgets, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(layout, 12);
    layout->addStretch(1);
    for (QWidget* widget : widgets) {
        widget->setParent(row);
        layout->addWidget(widget);
    }
    layout->addStretch(1);
    return row;
}

/// Up and down arrows over a value, as a stepper beside its field.
QWidget* stepper(IntField* field, long long high, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const bool up : {true, false}) {
        auto* arrow = new QToolButton(box);
        arrow->setObjectName(up ? QStringLiteral("up") : QStringLiteral("down"));
        arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setAutoRaise(true);
        Zoom::setFixedSize(arrow, 18, 14);
        // The field is also the connection's context object, so the connection ends with the field
        // and the lambda is not left with a dead pointer.
        QObject::connect(arrow, &QToolButton::clicked, field, [field, up, high] {
            // The lower end is 0 for every unit and the upper one is the caller's. With `high` 59,
            // Up at 59 gives clamp(60, 0, 59) = 59 and Down at 0 gives clamp(-1, 0, 59) = 0, so
            // the value does not wrap round and no change is reported.
            const long long next = std::clamp(field->value() + (up ? 1 : -1), 0LL, high);
            if (next != field->value()) {
                field->setValue(next);
                // Emitted after setValue, so a listener that reads the field back finds the new
                // number.
                emit field->valueChanged(next);
            }
        });
        column->addWidget(arrow);
    }
    return box;
}

} // namespace

// The model is a child of the page and lives as long as it. It is made before the contents because
// they read its titles and its entry while being built.
StopwatchTimerView::StopwatchTimerView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::stopwatch, parent), model_(new StopwatchModel(context.model, context.clock, this)),
      tint_(Module(Module::stopwatch).tint().color()) {
    // Each tab carries the model's raw text, the same text refresh() passes to setSelection().
    tabs_ = new PillTabs({{QString::fromLatin1(StopwatchModel::rawValue(StopwatchModel::Tab::stopwatch)),
                           QStringLiteral("Stopwatch"), QStringLiteral("stopwatch")},
                          {QString::fromLatin1(StopwatchModel::rawValue(StopwatchModel::Tab::timer)),
                           QStringLiteral("Timer"), QStringLiteral("timer")}},
                         tint_);
    content()->addWidget(tabs_);
    swCard_ = new Card(QStringLiteral("Stopwatch"), QStringLiteral("stopwatch"), tint_);
    swCard_->contentLayout()->addWidget(stopwatchContent());
    timerCard_ = new Card(QStringLiteral("Timer"), QStringLiteral("timer"), tint_);
    timerCard_->contentLayout()->addWidget(timerContent());
    content()->addWidget(swCard_);
    content()->addWidget(timerCard_);
    content()->addStretch(1);

    connect(tabs_, &PillTabs::activated, model_, [this](const QVariant& value) {
        model_->setTab(value.toString() == QLatin1String("timer") ? StopwatchModel::Tab::timer
                                                                  : StopwatchModel::Tab::stopwatch);
    });
    // The faces' own schedules; they run only while their face is on screen.
    swTimer_.setInterval(50);
    // An interval of 50 ms is 20 redraws a second, 200 ms is 5. A tick only repeats the drawing
    // and adds up no time, so a late one delays the face without making it lose time.
    tTimer_.setInterval(200);
    connect(&swTimer_, &QTimer::timeout, this, &StopwatchTimerView::redrawFaces);
    connect(&tTimer_, &QTimer::timeout, this, &StopwatchTimerView::redrawFaces);
    follow(model_);
}

QWidget* StopwatchTimerView::stopwatchContent() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(column, 14);
    swFace_ = face(box);
    swFace_->setObjectName(QStringLiteral("stopwatchFace"));
    column->addWidget(swFace_);
    // The buttons and the laps are as the first refresh leaves them from the start: measured as the page
    // is made, a Start button without its title stood a pixel taller and an empty laps box took its
    // place, and the card shrank to its real height only after the page's first picture, in a second.
    primary_ = button(QStringLiteral("primary"), box);
    primary_->setText(model_->primaryTitle());
    lap_ = button(QStringLiteral("lap"), box);
    lap_->setText(Loc::t("Lap"));
    reset_ = button(QStringLiteral("reset"), box);
    reset_->setText(Loc::t("Reset"));
    column->addWidget(centredRow({primary_, lap_, reset_}, box));
    // These presses go directly to the clock, and no result is read here; the page shows the
    // outcome at its next refresh().
    connect(primary_, &QPushButton::clicked, &model_->clock(), &ClockState::toggleStopwatch);
    connect(lap_, &QPushButton::clicked, &model_->clock(), &ClockState::recordLap);
    connect(reset_, &QPushButton::clicked, &model_->clock(), &ClockState::resetStopwatch);
    // Parented to the stopwatch's content, so it works only while that is on screen.
    space_ = new QShortcut(QKeySequence(Qt::Key_Space), box);
    // The window context lets Space work without the focus being inside this box.
    space_->setContext(Qt::WindowShortcut);
    connect(space_, &QShortcut::activated, &model_->clock(), &ClockState::toggleStopwatch);

    laps_ = new QWidget(box);
    laps_->setObjectName(QStringLiteral("laps"));
    // Hidden until rebuildLaps() has rows, so the empty box takes up no spacing in the column.
    laps_->hide();
    lapLayout_ = new QVBoxLayout(laps_);
    lapLayout_->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(lapLayout_, 6);
    column->addWidget(laps_);
    return box;
}

// Joins a field and its arrows under one caption. `high` must equal the upper end of the field's
// own range, since the arrows clamp to it separately.
QWidget* StopwatchTimerView::unit(const QString& label, IntField* field, long long high) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(layout, 6);
    layout->addWidget(field);
    layout->addWidget(stepper(field, high, row));
    return PageParts::captioned(label, row);
}

// Stacks two alternatives in one column, running_ and entry_; refresh() shows exactly one of them,
// chosen by timerActive().
QWidget* StopwatchTimerView::timerContent() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(column, 14);

    running_ = new QWidget(box);
    auto* runningColumn = new QVBoxLayout(running_);
    runningColumn->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(runningColumn, 8);
    tFace_ = face(running_);
    tFace_->setObjectName(QStringLiteral("timerFace"));
    runningColumn->addWidget(tFace_);
    progress_ = new WideBar(running_);
    // The 1000 steps match the factor in redrawFaces(); the two numbers must change together.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    // This limit is also the width WideBar asks for, so the bar reaches it when the column has
    // room.
    Zoom::setMaximumWidth(progress_, 360);
    Zoom::setFixedHeight(progress_, 6);
    progress_->setStyleSheet(
        QStringLiteral("QProgressBar { border: none; border-radius: 3px; background: %1; }"
                       "QProgressBar::chunk { border-radius: 3px; background: %2; }")
            .arg(PageParts::rgba(Theme::withOpacity(Theme::secondaryText(false), 0.2)),
                 PageParts::rgba(tint_)));
    runningColumn->addWidget(progress_, 0, Qt::AlignHCenter);
    tPrimary_ = button(QStringLiteral("timerPrimary"), running_);
    PageParts::fill(tPrimary_, tint_);
    cancel_ = button(QStringLiteral("cancel"), running_);
    cancel_->setText(Loc::t("Cancel"));
    runningColumn->addWidget(centredRow({tPrimary_, cancel_}, running_));
    connect(tPrimary_, &QPushButton::clicked, model_, &StopwatchModel::timerPrimary);
    connect(cancel_, &QPushButton::clicked, &model_->clock(), &ClockState::resetTimer);
    column->addWidget(running_);

    entry_ = new QWidget(box);
    auto* entryColumn = new QVBoxLayout(entry_);
    entryColumn->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(entryColumn, 14);
    // Lies inside entry_, so it can be seen only while no timer is active, and then only if the
    // clock reports that it finished.
    timesUp_ = new SymbolLine(QStringLiteral("bell.fill"),
                              {.points = 20, .spacing = 8, .font = Theme::Font::title, .color = tint_},
                              Loc::t("Time's up"), entry_);
    timesUp_->setObjectName(QStringLiteral("timesUp"));
    entryColumn->addWidget(timesUp_);

    auto* units = new WrappingRow(16);
    // The upper bounds stand here, in the arrows' limits below and in the range the model keeps,
    // and all three must agree. The largest entry, 23 h 59 min 59 s, is 86,399 s.
    hours_ = new IntField(model_->inputs().hours, IntField::Range{0, 23}, QStringLiteral("0"), 60);
    minutes_ = new IntField(model_->inputs().minutes, IntField::Range{0, 59}, QStringLiteral("0"), 60);
    seconds_ = new IntField(model_->inputs().seconds, IntField::Range{0, 59}, QStringLiteral("0"), 60);
    hours_->setObjectName(QStringLiteral("hours"));
    minutes_->setObjectName(QStringLiteral("minutes"));
    seconds_->setObjectName(QStringLiteral("seconds"));
    units->addWidget(unit(QStringLiteral("Hours"), hours_, 23));
    units->addWidget(unit(QStringLiteral("Minutes"), minutes_, 59));
    units->addWidget(unit(QStringLiteral("Seconds"), seconds_, 59));
    Bind::field(hours_, *model_, &StopwatchInputs::hours);
    Bind::field(minutes_, *model_, &StopwatchInputs::minutes);
    Bind::field(seconds_, *model_, &StopwatchInputs::seconds);
    entryColumn->addWidget(units);

    auto* presetRow = new WrappingRow(8);
    for (const int minutes : StopwatchModel::presetMinutes) {
        auto* preset = button(QStringLiteral("preset-%1").arg(minutes), nullptr);
        preset->setText(Loc::t(QStringLiteral("%1 min").arg(minutes)));
        // Takes back the minimum of 90 set by button(), so a preset can be as narrow as its text
        // and more fit in a line.
        Zoom::setMinimumWidth(preset, 0);
        // `minutes` is captured by value, because the loop variable is gone by the time of the
        // click.
        connect(preset, &QPushButton::clicked, model_, [this, minutes] { model_->startPreset(minutes); });
        presetRow->addWidget(preset);
        presets_.push_back(preset);
    }
    entryColumn->addWidget(presetRow);

    start_ = button(QStringLiteral("start"), entry_);
    start_->setText(Loc::t("Start"));
    PageParts::fill(start_, tint_);
    connect(start_, &QPushButton::clicked, model_, &StopwatchModel::start);
    // The alignment keeps the button at its own width on the leading edge, which is the right one
    // in a right-to-left layout; without it the column would stretch the button.
    entryColumn->addWidget(start_, 0, Qt::AlignLeading);
    entryColumn->addWidget(new InfoNote(QStringLiteral("Mirvo Oskel plays a sound and flashes in the taskbar "
                                                       "when the time is up, even from another section.")));
    column->addWidget(entry_);
    return box;
}

// Touches no widget: the model reads the tab from the setting, and refresh() is what shows it.
void StopwatchTimerView::appear() {
    model_->appear();
}

// Sets every widget that depends on state from the model instead of tracking what changed, so it
// can be called repeatedly and after any kind of change.
void StopwatchTimerView::refresh() {
    const bool onTimer = model_->tab() == StopwatchModel::Tab::timer;
    tabs_->setSelection(QString::fromLatin1(StopwatchModel::rawValue(model_->tab())));
    swCard_->setVisible(!onTimer);
    timerCard_->setVisible(onTimer);

    const bool running = model_->stopwatchRunning();
    primary_->setText(model_->primaryTitle());
    PageParts::fill(primary_, running ? Theme::destructive() : tint_);
    lap_->setEnabled(model_->canLap());
    reset_->setEnabled(model_->canReset());
    rebuildLaps();

    const bool active = model_->timerActive();
    running_->setVisible(active);
    entry_->setVisible(!active);
    tPrimary_->setText(model_->timerPrimaryTitle());
    timesUp_->setVisible(model_->clock().finished());
    start_->setEnabled(model_->canStart());

    // Fills the faces without waiting for a tick; while both timers are stopped, this is their
    // only redraw.
    redrawFaces();
    // Only the face on screen is redrawn on a schedule.
    if (onTimer || !isVisible()) {
        swTimer_.stop();
    } else if (!swTimer_.isActive()) {
        // Started only when idle: QTimer::start() on a running timer begins the interval anew, and
        // frequent refreshes would keep putting off the tick.
        swTimer_.start();
    }
    // A paused timer still counts as active, so its face stays on the schedule; with the entry
    // showing there is nothing to redraw.
    if (onTimer && active && isVisible()) {
        if (!tTimer_.isActive()) {
            tTimer_.start();
        }
    } else {
        tTimer_.stop();
    }
}

// Serves both timers and refresh(), and sets both faces whichever card is visible.
void StopwatchTimerView::redrawFaces() {
    swFace_->setText(model_->stopwatchFace());
    tFace_->setText(model_->timerFace());
    // The cast drops the fraction: with 450 s left of 600, progress is 1 − 0.75 = 0.25 and the bar
    // stands at 250 of 1000.
    progress_->setValue(int(model_->progress() * 1000));
}

// Rebuilds all the rows or none. shownLaps_ starts without a value, so the first call goes through
// even with no laps; later a new lap (3 rows to 4) or a reset (3 to 0) does, and the refreshes in
// between return early.
void StopwatchTimerView::rebuildLaps() {
    const std::vector<StopwatchModel::LapRow> rows = model_->lapRows();
    // Laps change only by a new lap or a reset, so the count tells whether the rows are current.
    if (shownLaps_ && *shownLaps_ == rows.size()) {
        return;
    }
    // Stored ahead of the return for an empty list below, so a count of 0 is remembered too.
    shownLaps_ = rows.size();
    // takeAt() hands the layout item to this loop, but the widget remains a child of laps_, so
    // each has to be disposed of separately.
    while (QLayoutItem* item = lapLayout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once because deleteLater() waits for the event loop, and until then the
            // old row would still be drawn among the new ones.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    laps_->setVisible(!rows.empty());
    if (rows.empty()) {
        return;
    }
    // The divider is made again each time, since the loop above removes it along with the rows.
    lapLayout_->addWidget(PageParts::divider(0.4, laps_));
    for (const StopwatchModel::LapRow& lap : rows) {
        auto* row = new QWidget(laps_);
        row->setObjectName(QStringLiteral("lap"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        Zoom::setSpacing(line, 12);
        auto* title = new QLabel(lap.title, row);
        title->setObjectName(QStringLiteral("title"));
        Zoom::setFont(title, Theme::Font::body);
        auto* length = new QLabel(lap.length, row);
        length->setObjectName(QStringLiteral("length"));
        Zoom::setFont(length, Theme::Font::body);
        Theme::useSecondaryText(length);
        auto* total = new QLabel(lap.total, row);
        total->setObjectName(QStringLiteral("total"));
        Zoom::setFont(total, Theme::Font::bodyBold);
        // One fixed width for every total lines up the lengths beside them from row to row.
        Zoom::setFixedWidth(total, 110);
        // AlignAbsolute pins the side named here, which Qt could otherwise mirror under a
        // right-to-left direction. The total thus sits at the row's outer edge: right normally,
        // left in Arabic.
        total->setAlignment((Loc::arabic() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute |
                            Qt::AlignVCenter);
        for (QLabel* time : {length, total}) {
            // Times read left to right inside Arabic rows ("+00:20.00", never "00:20.00+").
            time->setLayoutDirection(Qt::LeftToRight);
        }
        line->addWidget(title);
        line->addStretch(1);
        line->addWidget(length);
        line->addWidget(total);
        lapLayout_->addWidget(row);
    }
    Zoom::refresh(laps_);
}
