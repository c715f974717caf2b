/*
 * Builds three widgets for the Trash: a row that opens it, a header that leaves or empties it, and
 * a banner that restores or purges a single note. Control runs one way, from a button's click to a
 * slot on the NotesController; no widget changes a note itself. The entry and the header read the
 * count from the controller once in their constructors and after that only when refresh is called,
 * since nothing here listens for changes. Both keep a reference to the controller, so it must
 * outlive them.
 */
#include "MirvoApp/Views/Notes/TrashParts.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/Views/Notes/NotesLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

/// A flat button whose face is the row of parts laid out inside it, ringed while the keys are on it.
class RowButton final : public QPushButton {
public:
    using QPushButton::QPushButton;
    // A QPushButton sizes itself from its own text and icon, and this one has neither, so the size
    // has to come from the layout inside it. Until a layout is installed the ordinary button size
    // is used.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QPushButton::sizeHint(); }
    // Using the full hint as the minimum keeps a surrounding layout from squeezing the button
    // below its contents.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override {
        // The button paints first so that the ring lands on top of it.
        QPushButton::paintEvent(event);
        if (hasFocus()) {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            // The radius is multiplied by the zoom factor at each paint, so the ring's corners
            // keep their proportion: 8 at a factor of 1, 12 at 1.5.
            const double radius = 8 * Zoom::of(this);
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()), radius, radius);
            Theme::paintFocusRing(painter, shape, Theme::isDark(this));
        }
    }
};

QLabel* label(const QString& text, Theme::Font font, QWidget* parent, bool secondary = false) {
    auto* made = new QLabel(text, parent);
    // QLabel otherwise guesses whether a string is rich text; this makes markup characters show as
    // typed.
    made->setTextFormat(Qt::PlainText);
    Zoom::setFont(made, font);
    if (secondary) {
        Theme::useSecondaryText(made);
    }
    PageParts::alignLeading(made, Qt::AlignVCenter);
    return made;
}

} // namespace

// --- The entry row -------------------------------------------------------------------------------------

TrashEntry::TrashEntry(NotesController& notes, QWidget* parent) : QWidget(parent), notes_(notes) {
    setObjectName(QStringLiteral("trashEntry"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(column, 0);
    column->addWidget(PageParts::divider(1.0, this));
    column->addSpacing(Zoom::scaled(10, this));

    button_ = new RowButton(this);
    button_->setObjectName(QStringLiteral("trashButton"));
    button_->setFlat(true);
    button_->setCursor(Qt::PointingHandCursor);
    button_->setToolTip(Loc::t("Deleted notes, which can be restored or removed for good"));
    // Giving the layout the button as parent installs it there, which is what RowButton::sizeHint
    // then finds.
    auto* row = new QHBoxLayout(button_);
    Zoom::setMargins(row, 10, 8, 10, 8);
    Zoom::setSpacing(row, 8);
    auto* symbol = new SymbolView(QStringLiteral("trash"), 15, button_);
    symbol->setColor(Theme::primaryText(Theme::isDark(this)));
    auto* title = label(Loc::t("Trash"), Theme::Font::body, button_);
    count_ = label(QString(), Theme::Font::body, button_, true);
    count_->setObjectName(QStringLiteral("trashCount"));
    // The list type is spelled out because the parts have different pointer types, from which no
    // common type would be deduced. Mouse events pass through the parts to the button, so a press
    // on the symbol or a label counts as a press on the row.
    for (QWidget* part : std::initializer_list<QWidget*>{symbol, title, count_}) {
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    row->addWidget(symbol);
    row->addWidget(title);
    // The stretch takes up the spare width and so pushes the count to the far end of the row.
    row->addStretch(1);
    row->addWidget(count_);
    column->addWidget(button_);
    // Queued, so enterTrash runs from the event loop after the button has finished handling its
    // click, and may change the page without doing so in the middle of that click.
    connect(button_, &QPushButton::clicked, &notes_, &NotesController::enterTrash, Qt::QueuedConnection);
    // Has to come after count_ is made, because refresh writes to it; until then the label is
    // blank.
    refresh();
}

void TrashEntry::refresh() {
    const std::int64_t count = notes_.list().trashCount();
    // Zero is shown as a word and other counts as digits, so 0 gives "Empty" and 12 gives "12".
    count_->setText(count == 0 ? Loc::t("Empty") : QString::number(count));
}

// --- The header ----------------------------------------------------------------------------------------

TrashHeader::TrashHeader(NotesController& notes, const QColor& tint, QWidget* parent)
    : QWidget(parent), notes_(notes) {
    setObjectName(QStringLiteral("trashHeader"));
    auto* column = new QVBoxLayout(this);
    Zoom::setMargins(column, 0, 0, 0, 4);
    Zoom::setSpacing(column, 8);

    back_ = new SymbolButton(QStringLiteral("chevron.backward"), Loc::t("Notes"), this);
    back_->setObjectName(QStringLiteral("leaveTrash"));
    back_->setFlat(true);
    back_->setCursor(Qt::PointingHandCursor);
    Zoom::setFont(back_, Theme::Font::body);
    NotesLook::colourButton(back_, tint);
    // The alignment keeps the button at its natural width on the leading side; without it the
    // column would stretch it across the header.
    column->addWidget(back_, 0, Qt::AlignLeading);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(label(Loc::t("Trash"), Theme::Font::title, this));
    titleRow->addStretch(1);
    empty_ = new QPushButton(Loc::t("Empty Trash"), this);
    empty_->setObjectName(QStringLiteral("emptyTrash"));
    Zoom::setFont(empty_, Theme::Font::body);
    titleRow->addWidget(empty_);
    column->addLayout(titleRow);

    count_ = label(QString(), Theme::Font::caption, this, true);
    count_->setObjectName(QStringLiteral("trashSummary"));
    count_->setWordWrap(true);
    column->addWidget(count_);

    // Leaving is queued for the same reason as entering: the click is over before the controller
    // acts. The connection below is a plain one, so askToEmptyTrash is called while the click is
    // still being delivered.
    connect(back_, &QPushButton::clicked, &notes_, &NotesController::leaveTrash, Qt::QueuedConnection);
    connect(empty_, &QPushButton::clicked, &notes_, &NotesController::askToEmptyTrash);
    refresh();
}

void TrashHeader::refresh() {
    const std::int64_t count = notes_.list().trashCount();
    // With nothing in the Trash the button is disabled, so askToEmptyTrash can't be reached by
    // clicking it.
    empty_->setEnabled(count > 0);
    // Only a count of exactly 1 takes the singular; 0 falls to the other branch and reads "0
    // notes".
    count_->setText(count == 1
                        ? Loc::t("1 note, kept until you empty the Trash")
                        : Loc::t(QStringLiteral("%1 notes, kept until you empty the Trash").arg(count)));
}

// --- The banner ----------------------------------------------------------------------------------------

TrashBanner::TrashBanner(NotesController& notes, const QColor& tint, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("trashBanner"));
    auto* row = new QHBoxLayout(this);
    Zoom::setMargins(row, 12, 9, 12, 9);
    Zoom::setSpacing(row, 10);
    row->addWidget(new SymbolView(QStringLiteral("trash"), 15, this), 0, Qt::AlignVCenter);

    auto* texts = new QWidget(this);
    auto* lines = new QVBoxLayout(texts);
    lines->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(lines, 2);
    lines->addWidget(label(Loc::t("This note is in the Trash."), Theme::Font::bodyBold, texts));
    QLabel* detail = label(
        Loc::t(
            "Restore it to edit it again. It stays here until you delete it permanently or empty the Trash."),
        Theme::Font::caption, texts, true);
    detail->setWordWrap(true);
    lines->addWidget(detail);
    // The stretch factor gives spare width to the texts, so the wrapped detail line has room and
    // the symbol and buttons keep their own sizes.
    row->addWidget(texts, 1);

    restore_ = new SymbolButton(QStringLiteral("arrow.uturn.backward"), Loc::t("Restore"), this);
    restore_->setObjectName(QStringLiteral("restore"));
    Zoom::setFont(restore_, Theme::Font::body);
    PageParts::fill(restore_, tint);
    NotesLook::colourButton(restore_, Qt::white);
    purge_ = new QPushButton(Loc::t("Delete Permanently\u2026"), this);
    purge_->setObjectName(QStringLiteral("purge"));
    Zoom::setFont(purge_, Theme::Font::body);
    NotesLook::colourButton(purge_, Theme::destructive());
    row->addWidget(restore_, 0, Qt::AlignVCenter);
    row->addWidget(purge_, 0, Qt::AlignVCenter);

    // The controller is used only as the receiver of the two connections, so unlike the other two
    // widgets the banner keeps no reference to it. Qt drops the connections when either end is
    // destroyed.
    NotesController* controller = &notes;
    connect(restore_, &QPushButton::clicked, controller, &NotesController::restoreSelected,
            Qt::QueuedConnection);
    connect(purge_, &QPushButton::clicked, controller, &NotesController::askToPurgeSelection,
            Qt::QueuedConnection);
}

// Draws the rounded panel behind the banner's contents; the child widgets paint after it and so
// lie on top. The theme and zoom are read at every paint, so a repaint is enough to pick up a
// change in either.
void TrashBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Zoom::scaled(9, this);
    // Without this the painter would also outline the shape with its default pen.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withOpacity(Theme::secondaryText(Theme::isDark(this)), 0.1));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}
