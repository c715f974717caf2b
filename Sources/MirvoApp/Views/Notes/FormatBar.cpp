/*
 * Builds the formatting bar of a note: toggles and menus that send commands to a
 * RichTextController and a NoteAttaching. The bar keeps no formatting state; signals from both
 * objects lead to refresh(), which reads the current state and updates the controls. Clicks leave
 * the keyboard focus in the text. For use by keyboard, takeKeys() moves the focus to the first
 * control, eventFilter() steers between controls, and giveKeysBack() returns it to the text view.
 * The bar is faded unless the text, one of its menus or one of its controls is in use.
 */
#include "MirvoApp/Views/Notes/FormatBar.h"
#include "MirvoApp/Views/Notes/NotesLook.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/StartFolders.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/NoteEditor/BlockTextView.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double fadedOpacity = 0.55;

QColor textColor(const QWidget* widget) {
    return Theme::primaryText(Theme::isDark(widget));
}

/// The name filter of every file whose type is an image or a video, as the MIME database knows them.
QString picturesAndMoviesFilter() {
    // Several MIME types can share a pattern, so duplicates are dropped before sorting. The result
    // has the form Qt expects of a name filter, a label and then patterns parted by spaces in
    // brackets, such as "Photos and videos (*.gif *.mp4 *.png)".
    QStringList patterns;
    for (const QMimeType& type : QMimeDatabase().allMimeTypes()) {
        if (type.name().startsWith(QLatin1String("image/")) ||
            type.name().startsWith(QLatin1String("video/"))) {
            patterns += type.globPatterns();
        }
    }
    patterns.removeDuplicates();
    patterns.sort();
    return Loc::t("Photos and videos") + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

/// The ring of the control the keys are on, as every control the keys reach has.
void paintKeyRing(QPainter& painter, const QWidget* control) {
    // The same corner radius as the hover fill of the buttons, so the ring follows their outline;
    // at a zoom of 1.5 it is 9.
    const double radius = 6 * Zoom::of(control);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(control->rect()), radius, radius);
    Theme::paintFocusRing(painter, shape, Theme::isDark(control));
}

} // namespace

// Without a focus policy neither a click nor Tab moves the focus here, so the text keeps its caret
// while a look is switched. setFocus() from code still works, and the bar relies on that for its
// keyboard mode.
FormatToggle::FormatToggle(QString symbol, const QColor& tint, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), tint_(tint) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    Zoom::setFixedSize(this, 26, 22);
}

// A click does not change on_ by itself. It runs a command, and the bar's refresh() sets the state
// from what the controller then reports, so the toggle shows the text's real formatting.
void FormatToggle::setOn(bool on) {
    if (on_ != on) {
        on_ = on;
        update();
    }
}

QSize FormatToggle::sizeHint() const {
    return {Zoom::scaled(26, this), Zoom::scaled(22, this)};
}

void FormatToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double zoom = Zoom::of(this);
    const QRectF box = QRectF(rect());
    // The filled state wins over the hover tint, so a toggle that is on looks the same with the
    // pointer over it.
    if (on_) {
        QPainterPath shape;
        shape.addRoundedRect(box, 6 * zoom, 6 * zoom);
        painter.fillPath(shape, tint_);
    } else if (underMouse()) {
        QPainterPath shape;
        shape.addRoundedRect(box, 6 * zoom, 6 * zoom);
        painter.fillPath(shape, Theme::withOpacity(textColor(this), 0.08));
    }
    // The icon is centred in the box: at zoom 1 a box of 26 by 22 puts the 12-point icon at x 7
    // and y 5.
    const double side = 12 * zoom;
    const QRectF icon(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    Symbols::paint(painter, icon, symbol_, on_ ? QColor(Qt::white) : textColor(this), layoutDirection());
    if (hasFocus()) {
        paintKeyRing(painter, this);
    }
}

// Hover, focus, palette and zoom are read while painting and stored nowhere, so a change in one of
// them needs a repaint. The event still goes on to the base class, which handles the clicks.
bool FormatToggle::event(QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave ||
        event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut ||
        event->type() == QEvent::PaletteChange || event->type() == Zoom::changeEvent()) {
        update();
    }
    return QAbstractButton::event(event);
}

// InstantPopup opens the menu on the press itself; the button has no action of its own beside it.
FormatMenuButton::FormatMenuButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    setCursor(Qt::PointingHandCursor);
    Zoom::setFont(this, Theme::Font::caption);
}

// A repaint is enough: the icon's box has a fixed size, so another symbol does not alter the
// width.
void FormatMenuButton::setSymbol(const QString& symbol) {
    if (symbol_ != symbol) {
        symbol_ = symbol;
        update();
    }
}

namespace {

// The menu button's parts in points: inner margin, icon, gap, chevron.
constexpr double menuPadding = 5;
constexpr double menuIcon = 12;
constexpr double menuGap = 4;
constexpr double menuChevron = 7;

} // namespace

// The sum must match the steps paintEvent() takes from left to right. With a text 40 wide at zoom
// 1 the width is 10 + 12 + 8 + 7 + 40 = 77; painting puts the icon at 5, the text at 21 and the
// chevron at 65, which ends at 72 and leaves the margin of 5.
QSize FormatMenuButton::sizeHint() const {
    const double zoom = Zoom::of(this);
    const QFontMetricsF metrics(font());
    const double width =
        (2 * menuPadding + menuIcon + 2 * menuGap + menuChevron) * zoom + metrics.horizontalAdvance(text());
    // The button is at least as high as a toggle and grows when the font needs more. Rounding up
    // keeps a fraction of a pixel from being cut off.
    const double height = std::max(22 * zoom, metrics.height() + 4 * zoom);
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void FormatMenuButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double zoom = Zoom::of(this);
    const QColor color = textColor(this);
    if (underMouse() || isDown()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6 * zoom, 6 * zoom);
        painter.fillPath(shape, Theme::withOpacity(color, 0.08));
    }
    // Laid out from the left, then mirrored for a right-to-left bar.
    const Qt::LayoutDirection direction = layoutDirection();
    // Mirroring swaps the sides of a box within the button: in a width of 77 an icon from 5 to 17
    // lands at 60 to 72. The running x below can therefore stay in left-to-right terms.
    const auto place = [&](const QRectF& box) {
        return direction == Qt::RightToLeft
                   ? QRectF(width() - box.right(), box.top(), box.width(), box.height())
                   : box;
    };
    const double middle = height() / 2.0;
    double x = menuPadding * zoom;
    const double icon = menuIcon * zoom;
    Symbols::paint(painter, place(QRectF(x, middle - icon / 2, icon, icon)), symbol_, color, direction);
    x += icon + menuGap * zoom;
    const double textWidth = QFontMetricsF(font()).horizontalAdvance(text());
    painter.setPen(color);
    painter.setFont(font());
    // The extra 1 gives the text some room for rounding. x moves on by textWidth alone, so the
    // total still agrees with sizeHint().
    painter.drawText(place(QRectF(x, 0, textWidth + 1, height())), Qt::AlignCenter, text());
    x += textWidth + menuGap * zoom;
    const double chevron = menuChevron * zoom;
    Symbols::paint(painter, place(QRectF(x, middle - chevron / 2 + zoom, chevron, chevron)),
                   QStringLiteral("chevron.down"), Theme::withOpacity(color, 0.6), direction);
    if (hasFocus()) {
        paintKeyRing(painter, this);
    }
}

// Unlike the toggle, this button's width depends on its font and zoom, so the layout is told to
// ask for the size again as well.
bool FormatMenuButton::event(QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave ||
        event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut ||
        event->type() == QEvent::PaletteChange || event->type() == Zoom::changeEvent()) {
        updateGeometry();
        update();
    }
    return QToolButton::event(event);
}

// The order of the steps matters: refresh() looks up the toggles and uses the menus, recordItem_
// and fade_ without null checks, so it is called once everything is built. The order of the add
// calls also sets the order in which the arrow keys visit the controls.
FormatBar::FormatBar(RichTextController& format, NoteAttaching& attaching, const QColor& tint,
                     QWidget* parent)
    : QWidget(parent), format_(format), attaching_(attaching), tint_(tint) {
    setObjectName(QStringLiteral("formatBar"));
    auto* frame = new QVBoxLayout(this);
    Zoom::setMargins(frame, 10, 7, 10, 7);
    auto* row = new WrappingRow(6, this);
    row_ = row;
    frame->addWidget(row);

    // The groups in the bar's order, a divider between each and the next.
    addStyles();
    addDivider();
    addCharacterLooks();
    addDivider();
    addLineKinds();
    addDivider();
    addDirectionAndAlignment();
    addDivider();
    addAttachments();

    // Held as a function so that the way of choosing files can be exchanged. A cancelled dialog
    // gives an empty list.
    chooseFiles = [this](AttachKind kind) {
        QFileDialog dialog(window());
        prepareDialog(dialog, kind);
        if (dialog.exec() != QDialog::Accepted) {
            return QStringList();
        }
        return dialog.selectedFiles();
    };

    fade_ = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(fade_);

    connect(&format_, &RichTextController::barWanted, this, &FormatBar::takeKeys);
    connect(&format_, &RichTextController::activeChanged, this, &FormatBar::refresh);
    connect(&format_, &RichTextController::hasFocusChanged, this, &FormatBar::refresh);
    connect(&attaching_, &NoteAttaching::recordingChanged, this, &FormatBar::refresh);
    refresh();
}

void FormatBar::addStyles() {
    // 1: paragraph style.
    RichTextController* controller = &format_;
    style_ = addMenu("styleMenu", "Paragraph style");
    QMenu* styles = style_->menu();
    // Items are stored in the order of allStyles, because refreshIcons() pairs the two by index to
    // place the check mark. "Remove formatting" stays out of styleItems_, being a command and not
    // a style.
    for (const RichTextController::Style style : RichTextController::allStyles) {
        QAction* item = styles->addAction(Loc::t(title(style)), controller,
                                          [controller, style] { controller->apply(style); });
        styleItems_.push_back(item);
    }
    styles->addSeparator();
    styles->addAction(Loc::t("Remove formatting"), controller,
                      [controller] { controller->clearFormatting(); });
}

void FormatBar::addCharacterLooks() {
    // 3 to 7: character looks.
    RichTextController* controller = &format_;
    using Trait = RichTextController::Trait;
    // The first argument becomes the object name, and refresh() finds the toggle by it. A name
    // changed here has to change in the table there too.
    addToggle("bold", QStringLiteral("bold"), "Bold", [controller] { controller->toggleTrait(Trait::bold); });
    addToggle("italic", QStringLiteral("italic"), "Italic",
              [controller] { controller->toggleTrait(Trait::italic); });
    addToggle("underline", QStringLiteral("underline"), "Underline",
              [controller] { controller->toggleUnderline(); });
    addToggle("strikethrough", QStringLiteral("strikethrough"), "Strikethrough",
              [controller] { controller->toggleStrikethrough(); });
    highlight_ = addMenu("highlightMenu", "Highlight the selected text");
    highlight_->setText(Loc::t("Highlight"));
    for (const auto& entry : RichTextController::highlights()) {
        // The action keeps its own copy of the colour, since it runs long after the loop's entry
        // is gone.
        const QColor color = entry.color;
        highlight_->menu()->addAction(Loc::t(entry.name), controller,
                                      [controller, color] { controller->highlight(color); });
    }
    highlight_->menu()->addSeparator();
    highlight_->menu()->addAction(Loc::t("No highlight"), controller,
                                  [controller] { controller->highlight(std::nullopt); });
}

void FormatBar::addLineKinds() {
    // 9 to 13: lines.
    RichTextController* controller = &format_;
    addToggle("checklist", QStringLiteral("checklist"), "Checklist \u2014 click a box to tick it",
              [controller] { controller->toggleChecklist(); });
    using ListKind = RichTextController::ListKind;
    // Both arrays are indexed by the kind's numeric value, so they need one entry per kind in the
    // enum's order. The raw value serves as the toggle's name and must match "bulleted", "dashed"
    // and "numbered" in refresh(); it is read as a C string, so it has to end in a null character.
    for (const ListKind kind : RichTextController::allListKinds) {
        static constexpr const char* symbols[] = {"list.bullet", "list.dash", "list.number"};
        static constexpr const char* helps[] = {"Bulleted List", "Dashed List", "Numbered List"};
        const auto index = std::size_t(kind);
        addToggle(RichTextController::rawValue(kind).data(), QString::fromLatin1(symbols[index]),
                  helps[index], [controller, kind] { controller->toggleList(kind); });
    }
    addToggle("quote", QStringLiteral("text.quote"), "Block quote",
              [controller] { controller->toggleQuote(); });
}

void FormatBar::addDirectionAndAlignment() {
    // 15 to 18: direction, alignment and list digits.
    RichTextController* controller = &format_;
    using Direction = RichTextController::Direction;
    addToggle("rightToLeft", QStringLiteral("text.alignright"), "Right to left (Arabic)",
              [controller] { controller->setDirection(Direction::rightToLeft); });
    addToggle("leftToRight", QStringLiteral("text.alignleft"), "Left to right (English)",
              [controller] { controller->setDirection(Direction::leftToRight); });
    align_ = addMenu("alignMenu", "Where the lines sit in the column");
    align_->setText(Loc::t("Align"));
    using Alignment = RichTextController::Alignment;
    const std::pair<const char*, Alignment> alignments[] = {
        {"Align to the start of the line", Alignment::natural},
        {"Left", Alignment::left},
        {"Centre", Alignment::center},
        {"Right", Alignment::right},
        {"Justified", Alignment::justified},
    };
    for (const auto& [name, alignment] : alignments) {
        const Alignment chosen = alignment;
        align_->menu()->addAction(Loc::t(name), controller,
                                  [controller, chosen] { controller->setAlignment(chosen); });
    }
    digits_ = addMenu("digitsMenu", "Which figures numbered lists count in");
    // The choice goes through chooseDigits() and not straight to the controller, because it is
    // also saved. digitItems_ follows allDigits, as refreshIcons() compares them by index.
    for (const ListMarker::Digits digits : ListMarker::allDigits) {
        digitItems_.push_back(digits_->menu()->addAction(Loc::t(ListMarker::label(digits)), this,
                                                         [this, digits] { chooseDigits(digits); }));
    }
}

void FormatBar::addAttachments() {
    // 20: attachments and recording.
    attach_ = addMenu("attachMenu", "Put a photo, a file or a recording in the note");
    QMenu* attachMenu = attach_->menu();
    attachMenu->addAction(Loc::t("Choose Photo or Video\u2026"), this,
                          [this] { attach(AttachKind::photoOrVideo); });
    attachMenu->addAction(Loc::t("Attach File\u2026"), this, [this] { attach(AttachKind::anyFile); });
    attachMenu->addSeparator();
    NoteAttaching* commands = &attaching_;
    // Created without a text: refresh() words it as starting or stopping, according to whether a
    // recording runs.
    recordItem_ = attachMenu->addAction(QString(), commands, [commands] { commands->toggleRecording(); });
    // Runs at each opening of the menu, before it is known which item will be picked, if one is.
    connect(attachMenu, &QMenu::aboutToShow, commands, [commands] { commands->prepareRecording(); });
}

// Enters the toggle in three lists: controls_ for what stands in the bar, toggles_ for the lookup
// by name, and keyed_ for the controls the arrow keys visit. The event filter is what brings its
// key presses to the bar.
FormatToggle* FormatBar::addToggle(const char* name, const QString& symbol, const char* help,
                                   std::function<void()> action) {
    auto* made = new FormatToggle(symbol, tint_, row_);
    made->setObjectName(QString::fromLatin1(name));
    made->setToolTip(Loc::t(help));
    connect(made, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    // The cast holds because the constructor stores a WrappingRow in row_ before it adds the first
    // control.
    static_cast<WrappingRow*>(row_)->addWidget(made);
    controls_.push_back(made);
    toggles_.push_back(made);
    keyed_.push_back(made);
    made->installEventFilter(this);
    return made;
}

// A menu button joins keyed_ but not toggles_: it can be reached by keyboard, yet it has no on
// state for refresh() to set.
FormatMenuButton* FormatBar::addMenu(const char* name, const char* help) {
    auto* button = new FormatMenuButton(row_);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(Loc::t(help));
    auto* menu = NotesLook::menuUnder(button);
    menu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Items"));
    button->setMenu(menu);
    // The menu takes the focus from the text while it is open; the bar stays opaque meanwhile.
    keepOpaqueWhileOpen(menu);
    static_cast<WrappingRow*>(row_)->addWidget(button);
    controls_.push_back(button);
    keyed_.push_back(button);
    button->installEventFilter(this);
    return button;
}

// A count rather than a flag, so that one menu opening before another has closed leaves the bar
// opaque: 1, 2, then 1. The floor of 0 matters if a hide comes without its show; at -1 the next
// opening would only reach 0 and the bar would fade under an open menu.
void FormatBar::keepOpaqueWhileOpen(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, [this] {
        ++openMenus_;
        refresh();
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
        openMenus_ = std::max(0, openMenus_ - 1);
        refresh();
    });
}

void FormatBar::addDivider() {
    auto* line = new QFrame(row_);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    Zoom::setFixedSize(line, 1, 16);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, Theme::separator(Theme::isDark(this)));
    line->setPalette(palette);
    static_cast<WrappingRow*>(row_)->addWidget(line);
    // Kept out of keyed_, so the arrow keys pass over dividers.
    controls_.push_back(line);
}

void FormatBar::prepareDialog(QFileDialog& dialog, AttachKind kind) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Several files can be picked at once, which is why chooseFiles returns a list of paths.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDirectory(kind == AttachKind::photoOrVideo ? StartFolders::pictures() : StartFolders::home());
    if (kind == AttachKind::photoOrVideo) {
        dialog.setWindowTitle(Loc::t("Choose a photo or a video to put in this note"));
        dialog.setNameFilters({picturesAndMoviesFilter()});
    } else {
        dialog.setWindowTitle(Loc::t("Choose a file to attach to this note"));
        dialog.setNameFilters({});
    }
}

// natural leaves the switch and shares the last return with any value outside the enum. It has a
// symbol of its own since the side it aligns to depends on the direction of the text.
QString FormatBar::alignmentSymbol(RichTextController::Alignment alignment) {
    using Alignment = RichTextController::Alignment;
    switch (alignment) {
    case Alignment::left:
        return QStringLiteral("text.alignleft");
    case Alignment::right:
        return QStringLiteral("text.alignright");
    case Alignment::center:
        return QStringLiteral("text.aligncenter");
    case Alignment::justified:
        return QStringLiteral("text.justify");
    case Alignment::natural:
        break;
    }
    return QStringLiteral("text.justify.left");
}

// Gives the English text, which callers pass through Loc::t. The menu items and the button's label
// both take it from here, so they read alike.
QString FormatBar::title(RichTextController::Style style) {
    using Style = RichTextController::Style;
    switch (style) {
    case Style::title:
        return QStringLiteral("Title");
    case Style::heading:
        return QStringLiteral("Heading");
    case Style::subheading:
        return QStringLiteral("Subheading");
    case Style::body:
        break;
    case Style::monostyled:
        return QStringLiteral("Monostyled");
    }
    return QStringLiteral("Body");
}

// The list is passed on even when it is empty, so attachFiles() is also called after a cancelled
// dialog.
void FormatBar::attach(AttachKind kind) {
    const QStringList paths = chooseFiles ? chooseFiles(kind) : QStringList();
    attaching_.attachFiles(paths);
}

// The explicit refresh() updates the label and the check mark at once; none of the signals
// connected in the constructor is specific to the digits.
void FormatBar::chooseDigits(ListMarker::Digits digits) {
    format_.setDigits(digits);
    UserDefaults::setValue(QStringLiteral("mirvo.listDigits"), toQString(ListMarker::rawValue(digits)));
    refresh();
}

// An open menu and a control with the focus count as well as the text, because both take the focus
// from it and the bar would otherwise fade while in use.
double FormatBar::opacity() const {
    return format_.hasFocus() || openMenus_ > 0 || holdsKeys() ? 1.0 : fadedOpacity;
}

bool FormatBar::holdsKeys() const {
    return std::any_of(keyed_.begin(), keyed_.end(),
                       [](const QAbstractButton* each) { return each->hasFocus(); });
}

void FormatBar::takeKeys() {
    if (!isVisible() || keyed_.empty()) {
        return;
    }
    // Noted before the focus moves, so that giveKeysBack() can return to the view the keys came
    // from.
    keysFrom_ = format_.textView();
    keyed_.front()->setFocus(Qt::ShortcutFocusReason);
    refresh();
}

void FormatBar::giveKeysBack() {
    // The text view keeps its cursor while it has no focus: the caret and the selection come back as
    // they were.
    if (BlockTextView* view = keysFrom_) {
        view->setFocus(Qt::ShortcutFocusReason);
    } else if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) {
        // With no view to return to, the focus is just dropped, and only when it lies inside the
        // bar; a focus elsewhere in the window is left alone.
        focus->clearFocus();
    }
    refresh();
}

// Handles the events of the controls in keyed_ before they do. Returning true keeps a key from the
// control, false lets it through. Focus changes are let through after a refresh(), because they
// alter the bar's opacity and tool tip.
bool FormatBar::eventFilter(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<QAbstractButton*>(watched);
    const auto found = std::find(keyed_.begin(), keyed_.end(), control);
    if (found == keyed_.end()) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        refresh();
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // Combinations with Ctrl, Alt or Meta are left to others. Shift is tolerated because Shift+Tab
    // arrives as Backtab with Shift still set, and the keypad flag because its arrows and Enter
    // carry it.
    if ((key->modifiers() & ~Qt::KeypadModifier) & ~Qt::ShiftModifier) {
        return false;
    }
    const auto index = std::size_t(found - keyed_.begin());
    const std::size_t count = keyed_.size();
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    auto go = [&](std::size_t to) { keyed_[to]->setFocus(Qt::TabFocusReason); };
    auto* menuButton = qobject_cast<FormatMenuButton*>(control);
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Right means forward in a left-to-right bar and back in a mirrored one; Left is the
        // reverse, so the arrows follow what is seen on screen.
        const bool forward = (key->key() == Qt::Key_Right) != mirrored;
        // Moves in a circle. With five controls, forward from 4 gives 5 % 5 = 0 and back from 0
        // gives (0 + 5 - 1) % 5 = 4. Adding count before subtracting keeps the unsigned index from
        // dropping below zero.
        go(forward ? (index + 1) % count : (index + count - 1) % count);
        return true;
    }
    case Qt::Key_Home:
        go(0);
        return true;
    case Qt::Key_End:
        go(count - 1);
        return true;
    case Qt::Key_Escape:
    // Tab in either direction leaves the bar as Escape does; moving within it is the job of the
    // arrows, Home and End.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        giveKeysBack();
        return true;
    // On a toggle the key is swallowed without effect, so it does not reach the button's own key
    // handling.
    case Qt::Key_Down:
        if (menuButton) {
            menuButton->showMenu();
        }
        return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (menuButton) {
            menuButton->showMenu();
        } else {
            control->click();
        }
        return true;
    default:
        return false;
    }
}

// Sets every control from the present state instead of tracking what changed, so callers need not
// say why they call. That stays cheap because setOn() and setSymbol() repaint only on a real
// difference.
void FormatBar::refresh() {
    const RichTextController::Active& active = format_.active();
    using ListKind = RichTextController::ListKind;
    using Direction = RichTextController::Direction;
    // At most one of the three list toggles is on, since active.list is compared with three
    // different kinds; the same goes for the two directions.
    const std::pair<const char*, bool> states[] = {
        {"bold", active.bold},
        {"italic", active.italic},
        {"underline", active.underline},
        {"strikethrough", active.strikethrough},
        {"checklist", active.checklist},
        {"bulleted", active.list == ListKind::bulleted},
        {"dashed", active.list == ListKind::dashed},
        {"numbered", active.list == ListKind::numbered},
        {"quote", active.quoted},
        {"rightToLeft", active.direction == Direction::rightToLeft},
        {"leftToRight", active.direction == Direction::leftToRight},
    };
    // toggle() returns null for an unknown name and the result is used directly, so each name in
    // the table must belong to a toggle made by one of the add methods.
    for (const auto& [name, on] : states) {
        toggle(QString::fromLatin1(name))->setOn(on);
    }

    style_->setText(Loc::t(title(active.style)));
    // The label is a sample of the figures themselves, Arabic-Indic or Western, so it needs no
    // translation.
    digits_->setText(format_.digits() == ListMarker::Digits::hindi ? QStringLiteral("\u0661\u0662\u0663")
                                                                   : QStringLiteral("123"));
    const bool recording = attaching_.isRecording();
    attach_->setText(recording ? Loc::t("Recording\u2026") : Loc::t("Attach"));
    recordItem_->setText(recording ? Loc::t("Stop Recording") : Loc::t("Record Audio\u2026"));
    refreshIcons();

    const double shown = opacity();
    fade_->setOpacity(shown);
    // Drawn straight while opaque: the effect would only cost a picture of the bar per paint.
    fade_->setEnabled(shown < 1.0);
    setToolTip(format_.hasFocus() || holdsKeys()
                   ? Loc::t("Alt+F10 brings the keys to this bar, Escape takes them back")
                   : Loc::t("Click in a paragraph first"));
}

void FormatBar::refreshIcons() {
    // recordItem_ is created after the menus and items used below, so once it is set they are
    // there as well. Events such as a palette change can arrive before that.
    if (!recordItem_) {
        return; // still being built
    }
    const QColor color = textColor(this);
    const int side = Zoom::scaled(12, this);
    const Qt::LayoutDirection direction = layoutDirection();
    const RichTextController::Active& active = format_.active();
    const bool recording = attaching_.isRecording();
    style_->setSymbol(QStringLiteral("textformat.size"));
    highlight_->setSymbol(QStringLiteral("highlighter"));
    align_->setSymbol(alignmentSymbol(active.alignment));
    digits_->setSymbol(QStringLiteral("number"));
    attach_->setSymbol(recording ? QStringLiteral("stop.circle.fill") : QStringLiteral("paperclip"));
    const QIcon check = Symbols::icon(QStringLiteral("checkmark"), color, side, direction);
    // The empty icon matters as much as the check: it takes the mark off the item that was active
    // before.
    for (std::size_t i = 0; i < styleItems_.size(); ++i) {
        styleItems_[i]->setIcon(RichTextController::allStyles[i] == active.style ? check : QIcon());
    }
    for (std::size_t i = 0; i < digitItems_.size(); ++i) {
        digitItems_[i]->setIcon(ListMarker::allDigits[i] == format_.digits() ? check : QIcon());
    }
}

// Searches the toggles alone, so the name of a menu button gives null.
FormatToggle* FormatBar::toggle(const QString& name) const {
    const auto found = std::find_if(toggles_.begin(), toggles_.end(),
                                    [&](const FormatToggle* each) { return each->objectName() == name; });
    return found == toggles_.end() ? nullptr : *found;
}

void FormatBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = 9 * Zoom::of(this);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, Theme::withOpacity(Theme::secondaryText(Theme::isDark(this)), 0.1));
}

// The check mark is drawn for one colour, size and direction, so it has to be made again when any
// of these changes. The labels do not depend on them, which is why refreshIcons() is enough here.
bool FormatBar::event(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == Zoom::changeEvent() ||
        event->type() == QEvent::LayoutDirectionChange) {
        refreshIcons();
    }
    return QWidget::event(event);
}
