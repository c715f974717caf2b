/*
 * Lays out the QR page as three cards (what the code says, the code itself, its designs) and keeps
 * them in step with a QRModel the page owns. Control runs in a circle: fields, tabs and tiles
 * change the model, and refresh copies the model's state back into the widgets. Thumbnails are
 * drawn apart from that: thumbText_ is the text they should show, thumbFor_ the text each tile was
 * last drawn for, and two timers spread the drawing out and hold it back while the text changes.
 * The preview and the tiles paint themselves from images handed to them and know nothing of the
 * model.
 */
#include "MirvoApp/Views/QR/QRView.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/ChoiceBox.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/KeyGrid.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/PillTabs.h"
#include "MirvoApp/Controls/StartFolders.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QString tabLabel(QRModel::Kind kind) {
    switch (kind) {
    case QRModel::Kind::text:
        return QStringLiteral("Text");
    case QRModel::Kind::link:
        return QStringLiteral("Link");
    case QRModel::Kind::wifi:
        return QStringLiteral("Wi-Fi");
    case QRModel::Kind::phone:
        return QStringLiteral("Phone");
    case QRModel::Kind::contact:
        return QStringLiteral("Contact");
    }
    // Reached only by a value that is none of the enumerators; the label is then a null string.
    return {};
}

QString tabIcon(QRModel::Kind kind) {
    switch (kind) {
    case QRModel::Kind::text:
        return QStringLiteral("text.alignleft");
    case QRModel::Kind::link:
        return QStringLiteral("link");
    case QRModel::Kind::wifi:
        return QStringLiteral("wifi");
    case QRModel::Kind::phone:
        return QStringLiteral("phone.fill");
    case QRModel::Kind::contact:
        return QStringLiteral("person.crop.rectangle");
    }
    return {};
}

// Puts the widgets into one wrapping row in the order given. The row has no parent yet, so the
// caller must add it to a layout, as the forms below do.
QWidget* rowOf(std::initializer_list<QWidget*> widgets) {
    auto* row = new WrappingRow(16);
    for (QWidget* widget : widgets) {
        row->addWidget(widget);
    }
    return row;
}

} // namespace

// The order of the steps matters: refresh reads saves_[0] to saves_[2], the forms and the tiles by
// index, so all of them are made before the model is followed in the last line.
QRView::QRView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::qr, parent), model_(new QRModel(this)), demo_(context.launch.demo),
      tint_(Module(Module::qr).tint().color()) {
    std::vector<PillOption> options;
    for (const QRModel::Kind kind : QRModel::tabOrder()) {
        // The raw name is the option's value: the handler below turns it back into a kind, and
        // refresh selects the tab by the same name, so all three must go through the same pair of
        // functions.
        options.push_back({QString::fromLatin1(QRModel::rawValue(kind)), tabLabel(kind), tabIcon(kind)});
    }
    tabs_ = new PillTabs(std::move(options), tint_);
    content()->addWidget(tabs_);
    connect(tabs_, &PillTabs::activated, model_, [this](const QVariant& value) {
        // A value that names no kind is ignored and the inputs stay as they are.
        if (const auto kind = QRModel::kindFromRaw(toStdString(value.toString()))) {
            model_->edit([kind = *kind](QRInputs& inputs) { inputs.kind = kind; });
        }
    });

    auto* says = new Card(QStringLiteral("What the code says"), QStringLiteral("qrcode"), tint_);
    // Only the form of the kind shown is visible, so the card is as tall as that form.
    QVBoxLayout* formColumn = says->contentLayout();
    // The order fixes each form's index in forms_: 0 text (links too), 1 phone, 2 Wi-Fi, 3
    // contact. The switch in refresh uses these numbers, so both change together.
    for (QWidget* form : {textForm(), phoneForm(), wifiForm(), contactForm()}) {
        formColumn->addWidget(form);
        forms_.push_back(form);
        // The form was just appended, so the size is 1 for the first form alone. It is added to
        // the layout before this call because a widget shown without a parent opens as a window of
        // its own.
        form->setVisible(forms_.size() == 1);
    }
    content()->addWidget(says);

    auto* codeCard = new Card(QStringLiteral("Code"), QStringLiteral("qrcode.viewfinder"), tint_);
    QVBoxLayout* codeColumn = codeCard->contentLayout();
    // Holds the preview and the buttons together, so that refresh can swap them for the empty note
    // with one call.
    code_ = new QWidget;
    auto* codeRow = new QHBoxLayout(code_);
    codeRow->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(codeRow, 18);
    preview_ = new QRPreview(code_);
    codeRow->addWidget(preview_, 0, Qt::AlignTop);
    auto* buttons = new QVBoxLayout;
    Zoom::setSpacing(buttons, 10);
    copy_ = new SymbolButton(QStringLiteral("doc.on.doc"), Loc::t("Copy the picture"), code_);
    copy_->setObjectName(QStringLiteral("copy"));
    buttons->addWidget(copy_, 0, Qt::AlignLeading);
    connect(copy_, &QPushButton::clicked, model_, [this] {
        // Without a picture there is nothing to copy and the clipboard keeps what it had. The
        // clipboard takes ownership of the data, so it is not deleted here.
        if (QMimeData* mime = model_->copyData()) {
            QGuiApplication::clipboard()->setMimeData(mime);
        }
    });
    // This order gives saves_ its indexes: 0 png, 1 svg, 2 pdf. The font loop below and refresh
    // count on there being three.
    for (const auto& [extension, title, symbol] :
         {std::tuple{"png", "Save as PNG…", "photo"}, std::tuple{"svg", "Save as SVG…", "square.on.circle"},
          std::tuple{"pdf", "Save as PDF…", "doc.richtext"}}) {
        auto* save = new SymbolButton(QString::fromLatin1(symbol), Loc::t(title), code_);
        save->setObjectName(QStringLiteral("save-") + QString::fromLatin1(extension));
        buttons->addWidget(save, 0, Qt::AlignLeading);
        // The click comes long after the loop has ended, so the lambda keeps its own copy of the
        // extension.
        const QString ext = QString::fromLatin1(extension);
        connect(save, &QPushButton::clicked, this, [this, ext] { saveAs(ext); });
        saves_.emplace_back(ext, save);
    }
    for (QPushButton* button : {copy_, saves_[0].second, saves_[1].second, saves_[2].second}) {
        Zoom::setFont(button, Theme::Font::body);
    }
    savedNote_ = new MeasuredLabel(Loc::t("Saved"), code_);
    savedNote_->setObjectName(QStringLiteral("saved"));
    Zoom::setFont(savedNote_, Theme::Font::caption);
    Theme::useTextColor(savedNote_, tint_);
    buttons->addWidget(savedNote_);
    failedNote_ = new MeasuredLabel(code_);
    failedNote_->setObjectName(QStringLiteral("failed"));
    failedNote_->setWordWrap(true);
    Zoom::setFont(failedNote_, Theme::Font::caption);
    Theme::useTextColor(failedNote_, Theme::warning());
    // The label has no text until refresh puts a failure into it.
    failedNote_->hide();
    buttons->addWidget(failedNote_);
    auto* local = new MeasuredLabel(Loc::t("Made on this computer: nothing is sent anywhere."), code_);
    Zoom::setFont(local, Theme::Font::caption);
    Theme::useSecondaryText(local);
    buttons->addWidget(local);
    buttons->addStretch(1);
    codeRow->addLayout(buttons, 1);
    codeColumn->addWidget(code_);
    emptyNote_ = PageParts::bodyLabel(Loc::t("Type what the code should say."), nullptr, true);
    emptyNote_->setObjectName(QStringLiteral("empty"));
    codeColumn->addWidget(emptyNote_);
    content()->addWidget(codeCard);

    auto* designs = new Card(QStringLiteral("Design"), QStringLiteral("paintpalette"), tint_);
    auto* grid = new WrappingRow(14);
    for (const QRDesign& design : QRDesign::all()) {
        auto* tile = new QRTile(toQString(design.id), Loc::t(design.name));
        // The id is copied into the lambda. A click only stores it in the model; the tile's chosen
        // look comes back through refresh.
        connect(tile, &QRTile::clicked, model_, [this, id = tile->id()] { model_->setDesignID(id); });
        // A tile scrolled into view gets its picture. A tile without any picture yet (the page's first
        // text) gets it within the paint it is about to have, from the pictures kept for the page or drawn
        // from pixels: drawn on a later turn, each tile on screen painted the page once more.
        connect(tile, &QRTile::painted, this, [this, index = tiles_.size()] {
            // `index` was taken before the tile was appended, so it is this tile's own place in
            // tiles_ and in thumbFor_. Equal texts mean the tile was already drawn for the current
            // text, and an ordinary repaint ends here.
            if (thumbFor_[index] == thumbText_) {
                return;
            }
            if (tiles_[index]->thumbnail().isNull() && !typingPause_.isActive() && !model_->opening()) {
                drawThumbnail(index);
            } else {
                // A tile with an older picture goes on showing it until the timer reaches it.
                // While typing or opening goes on, this call does nothing.
                wantThumbnails();
            }
        });
        grid->addWidget(tile);
        tiles_.push_back(tile);
    }
    // One entry per tile, needed before any tile paints, since the handler above indexes it. The
    // entries start empty, as thumbText_ does, so no tile asks for a picture before refresh has
    // set a text.
    thumbFor_.resize(tiles_.size());
    designs->contentLayout()->addWidget(grid);
    content()->addWidget(designs);
    content()->addStretch(1);

    // saveAs asks for its path through this member, never the dialog directly. An empty answer
    // means the person cancelled.
    askPath = [this](const QString& proposed, const QString& filter) {
        return QFileDialog::getSaveFileName(this, QString(), proposed, filter);
    };
    // With an interval of 0 the timer fires once per turn of the event loop. One tile is drawn
    // each time, so typing and painting get their turn between two tiles.
    thumbTimer_.setInterval(0);
    connect(&thumbTimer_, &QTimer::timeout, this, &QRView::drawNextThumbnail);
    // Each start() begins the wait again, so it ends typingPauseMs after the last change. A
    // single-shot timer is no longer active when it signals, which lets wantThumbnails pass its
    // own check.
    typingPause_.setSingleShot(true);
    typingPause_.setInterval(typingPauseMs);
    connect(&typingPause_, &QTimer::timeout, this, &QRView::wantThumbnails);
    follow(model_);
}

// Makes a one-line field tied to the part of the inputs that `access` reaches: a member pointer,
// or a function returning a reference. The untranslated label is also the object name and the key
// `field` searches by, so changing it changes both. The captioned wrapper is returned, not the
// field itself.
template <class Access> QWidget* QRView::labelled(const QString& label, double width, Access access) {
    auto* edit = new QLineEdit;
    edit->setObjectName(label);
    Zoom::setFont(edit, Theme::Font::field);
    Zoom::setFixedWidth(edit, width);
    Bind::field(edit, *model_, access);
    fields_.emplace_back(label, edit);
    return PageParts::captioned(label, edit);
}

// Serves links and plain text alike. It is not made through `labelled`, so `field` does not find
// it.
QWidget* QRView::textForm() {
    text_ = new QPlainTextEdit;
    text_->setObjectName(QStringLiteral("text"));
    // A tab typed into the code would change what it says; Tab goes on to Copy, Save and the designs.
    text_->setTabChangesFocus(true);
    Zoom::setFont(text_, Theme::Font::field);
    Zoom::setFixedHeight(text_, 70);
    // Framed as every field is, rounded: the background is the frame's to paint, or the text area's
    // own square background covers the rounded corners.
    text_->setStyleSheet(
        QStringLiteral(
            "QPlainTextEdit { background: palette(base); border: 1px solid %1; border-radius: 6px; }")
            .arg(PageParts::rgba(Theme::controlBorder(Theme::isDark(text_)))));
    Bind::field(text_, *model_, &QRInputs::text);
    return text_;
}

QWidget* QRView::phoneForm() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    // The number lives in the same member as the link and the text, so whatever fills that member
    // for one kind is what the other form shows.
    column->addWidget(labelled(QStringLiteral("Phone number"), 260, &QRInputs::text));
    return box;
}

QWidget* QRView::wifiForm() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(column, 14);
    security_ = new ChoiceBox;
    security_->setObjectName(QStringLiteral("security"));
    security_->addItem(QStringLiteral("WPA / WPA2 / WPA3"), QStringLiteral("WPA"));
    security_->addItem(QStringLiteral("WEP"), QStringLiteral("WEP"));
    // The second argument is the value meant for QRInputs::security: it stays English even where
    // the label is translated.
    security_->addItem(Loc::t("None"), QStringLiteral("None"));
    Zoom::setFont(security_, Theme::Font::body);
    Zoom::setFixedWidth(security_, 180);
    Bind::choice(security_, *model_, &QRInputs::security);
    QWidget* securityColumn = PageParts::captioned(QStringLiteral("Security"), security_);
    column->addWidget(
        rowOf({labelled(QStringLiteral("Network name"), 220, &QRInputs::ssid),
               labelled(QStringLiteral("Password"), 220, &QRInputs::password), securityColumn}));
    column->addWidget(new InfoNote(QStringLiteral(
        "Guests point their phone's camera at the code and join the Wi-Fi without typing the password.")));
    return box;
}

QWidget* QRView::contactForm() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(column, 14);
    // Turns a member of the card into an accessor on the whole inputs: edit(&ContactCard::city)
    // reaches inputs.card.city. `auto&` accepts const and changeable inputs; the returned
    // reference matters, since a write to a copy would never reach the card.
    auto edit = [](QString ContactCard::*member) {
        return [member](auto& inputs) -> auto& {
            return inputs.card.*member;
        };
    };
    column->addWidget(rowOf({labelled(QStringLiteral("First name"), 200, edit(&ContactCard::first)),
                             labelled(QStringLiteral("Last name"), 200, edit(&ContactCard::last)),
                             labelled(QStringLiteral("Company"), 200, edit(&ContactCard::company)),
                             labelled(QStringLiteral("Job title"), 200, edit(&ContactCard::title))}));
    column->addWidget(rowOf({labelled(QStringLiteral("Mobile"), 200, edit(&ContactCard::mobile)),
                             labelled(QStringLiteral("Work phone"), 200, edit(&ContactCard::work)),
                             labelled(QStringLiteral("Email"), 200, edit(&ContactCard::email)),
                             labelled(QStringLiteral("Website"), 200, edit(&ContactCard::website))}));
    column->addWidget(rowOf({labelled(QStringLiteral("Street"), 200, edit(&ContactCard::street)),
                             labelled(QStringLiteral("City"), 200, edit(&ContactCard::city)),
                             labelled(QStringLiteral("Country"), 200, edit(&ContactCard::country))}));
    column->addWidget(new InfoNote(QStringLiteral("Phones offer to save the contact as soon as the camera "
                                                  "sees the code. Fill in only what you want to share.")));
    return box;
}

// Compares with the exact English label, such as "Network name"; null when no field has it.
QLineEdit* QRView::field(const QString& label) const {
    for (const auto& [name, edit] : fields_) {
        if (name == label) {
            return edit;
        }
    }
    return nullptr;
}

// Takes the extension without a dot, in small letters, as in "png"; null for others.
QPushButton* QRView::saveButton(const QString& extension) const {
    for (const auto& [ext, button] : saves_) {
        if (ext == extension) {
            return button;
        }
    }
    return nullptr;
}

void QRView::appear() {
    model_->appear(demo_);
}

// Brings every widget up to the model's present state, whatever changed, so it can be called at
// any time after construction.
void QRView::refresh() {
    const QRModel::Kind kind = model_->inputs().kind;
    tabs_->setSelection(QString::fromLatin1(QRModel::rawValue(kind)));
    int form = 0;
    switch (kind) {
    case QRModel::Kind::text:
    case QRModel::Kind::link:
        form = 0;
        break;
    case QRModel::Kind::phone:
        form = 1;
        break;
    case QRModel::Kind::wifi:
        form = 2;
        break;
    case QRModel::Kind::contact:
        form = 3;
        break;
    }
    // Exactly one form stays visible, and the card shrinks or grows to it.
    for (std::size_t i = 0; i < forms_.size(); ++i) {
        forms_[i]->setVisible(int(i) == form);
    }

    const bool hasCode = model_->art().has_value();
    // While the QR library opens, the code's place is kept, empty, so that the code fills it a moment
    // later without moving the page, and the note does not say the code cannot be made.
    const bool waiting = !hasCode && model_->opening() && !model_->payload().isEmpty();
    code_->setVisible(hasCode || waiting);
    // The exact opposite of the condition above, so either the code or the note shows, never both.
    emptyNote_->setVisible(!hasCode && !waiting);
    for (QPushButton* button : {copy_, saves_[0].second, saves_[1].second, saves_[2].second}) {
        button->setEnabled(hasCode);
    }
    preview_->setImage(model_->preview());
    savedNote_->setVisible(!model_->saved().isEmpty());
    // The text is set only for a failure; when the failure is cleared the label is hidden and its
    // old text does not matter.
    if (!model_->saveFailure().isEmpty()) {
        failedNote_->setText(Loc::t("Not saved.") + u' ' + Loc::t(model_->saveFailure()));
    }
    failedNote_->setVisible(!model_->saveFailure().isEmpty());

    const QString chosen = model_->designID();
    QRTile* chosenTile = nullptr;
    bool walking = false;
    for (QRTile* tile : tiles_) {
        tile->setChosen(tile->id() == chosen);
        if (tile->chosen()) {
            chosenTile = tile;
        }
        // True once any tile has the keyboard focus, whichever tile is chosen.
        walking = walking || tile->hasFocus();
    }
    // Tab enters the designs on the chosen one (the first when the stored id names none); while the
    // arrows walk them the stop stays with the focus.
    if (!walking) {
        KeyGrid::setTabStop(tileWidgets(), chosenTile);
    }
    const QString payload = model_->payload();
    // With nothing to encode the tiles draw the sample link, so the designs can still be compared.
    const QString thumbText = payload.isEmpty() ? toQString(QRModel::sampleLink) : payload;
    if (thumbText != thumbText_) {
        // The page's first text is drawn at once; a changed one once typing pauses, the tiles showing
        // the text before until then.
        const bool changed = !thumbText_.isEmpty();
        thumbText_ = thumbText;
        if (changed) {
            // Tiles still waiting would be drawn for a text that may change with the next key. The
            // end of the pause starts the timer again.
            thumbTimer_.stop();
            typingPause_.start();
            return;
        }
    }
    // Or the thumbnails waited for the QR library.
    wantThumbnails();
}

bool QRView::needsThumbnail(std::size_t tile) const {
    // On screen: shown and not scrolled out of the page's view.
    return thumbFor_[tile] != thumbText_ && tiles_[tile]->isVisible() &&
           !tiles_[tile]->visibleRegion().isEmpty();
}

// Only tiles on screen count, so the answer can be true while tiles scrolled out of view still
// lack a picture.
bool QRView::thumbnailsDone() const {
    for (std::size_t tile = 0; tile < tiles_.size(); ++tile) {
        if (needsThumbnail(tile)) {
            return false;
        }
    }
    return true;
}

// Asks for drawing without doing any, so it is cheap enough to call from a tile's paint and on
// each refresh.
void QRView::wantThumbnails() {
    // Without the QR library the tiles stay as they are; `refresh` comes again once it is open.
    if (!thumbTimer_.isActive() && !typingPause_.isActive() && !model_->opening()) {
        thumbTimer_.start();
    }
}

// KeyGrid works on plain widgets, and a vector of tile pointers does not convert by itself.
std::vector<QWidget*> QRView::tileWidgets() const {
    return {tiles_.begin(), tiles_.end()};
}

// Draws the first tile that needs it, then returns and leaves the timer running. Each turn
// searches from the start again, so tiles scrolled into view meanwhile are found. The timer stops
// when none is left or the library is being opened.
void QRView::drawNextThumbnail() {
    for (std::size_t tile = 0; tile < tiles_.size() && !model_->opening(); ++tile) {
        if (needsThumbnail(tile)) {
            drawThumbnail(tile);
            return;
        }
    }
    thumbTimer_.stop();
}

void QRView::drawThumbnail(std::size_t tile) {
    // Marked before the picture is known: if it comes back null, the tile still counts as done, or
    // the timer would pick the same tile on every turn.
    thumbFor_[tile] = thumbText_;
    tiles_[tile]->setThumbnail(
        QRModel::thumbnail(QRDesign::named(toStdString(tiles_[tile]->id())), thumbText_));
}

// For "png" the filter reads "PNG (*.png)" and the proposed name is "QR code.png" in the pictures
// folder. The outcome is not checked here, since refresh shows it from the model's saved() and
// saveFailure().
void QRView::saveAs(const QString& extension) {
    const QString filter = extension.toUpper() + QStringLiteral(" (*.") + extension + u')';
    const QString path =
        askPath(QDir(StartFolders::pictures()).filePath(QStringLiteral("QR code.") + extension), filter);
    if (path.isEmpty()) {
        return;
    }
    model_->save(path, extension);
}

QRPreview::QRPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("preview"));
    Zoom::setFixedSize(this, 240, 240);
}

void QRPreview::setImage(const QImage& image) {
    image_ = image;
    update();
}

QSize QRPreview::sizeHint() const {
    return size();
}

void QRPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Half a pixel in on each side: at 240 wide the frame runs from 0.5 to 239.5, so its one-pixel
    // line fills whole pixels instead of blurring over two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = Zoom::scaled(10, this);
    QPainterPath clip;
    clip.addRoundedRect(box, radius, radius);
    painter.setClipPath(clip);
    if (!image_.isNull()) {
        painter.drawImage(box, image_);
    }
    // The outer half of the frame's line lies outside the clip and would be cut off.
    painter.setClipping(false);
    painter.setPen(QPen(Theme::withOpacity(Theme::secondaryText(Theme::isDark(this)), 0.25), 1));
    painter.drawPath(clip);
}

QRTile::QRTile(QString id, QString name, QWidget* parent)
    : QWidget(parent), id_(std::move(id)), name_(std::move(name)) {
    // Uses id_, as the parameter has been moved from by now.
    setObjectName(QStringLiteral("tile-") + id_);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(name_);
    // Clicks alone give focus here; refresh then makes a single tile the Tab stop, so Tab does not
    // halt at every design.
    setFocusPolicy(Qt::ClickFocus);
}

void QRTile::setThumbnail(const QImage& image) {
    thumbnail_ = image;
    // Set from the tile's own paint, the picture is in the paint under way: asked for again there, the
    // tile would be painted once more.
    if (!testAttribute(Qt::WA_WState_InPaintEvent)) {
        update();
    }
}

void QRTile::setChosen(bool chosen) {
    // refresh calls this for every tile on each change; the test keeps the unchanged ones from
    // being painted again.
    if (chosen_ != chosen) {
        chosen_ = chosen;
        update();
    }
}

QSize QRTile::sizeHint() const {
    const double zoom = Zoom::of(this);
    // The name's line is as tall as its script needs (Arabic runs deeper than Latin).
    const int line = QFontMetrics(Theme::font(Theme::Font::caption, zoom)).height();
    // At zoom 1 the tile is 114 wide and 104 + line + 10 high, so a line of 15 gives 129. The 6
    // and 92 are the inset and picture side paintEvent uses, and must change with them.
    return {Zoom::scaled(114, zoom), Zoom::scaled(6 + 92 + 6, zoom) + line + Zoom::scaled(10, zoom)};
}

void QRTile::paintEvent(QPaintEvent*) {
    // Comes before any drawing: the page may answer by setting the thumbnail, and the code below
    // then draws it in this same paint.
    emit painted();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const bool dark = Theme::isDark(this);
    // One pixel in on each side leaves room for the chosen tile's two-pixel line, half of which
    // falls outside the box.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = Zoom::scaled(12, this);
    if (chosen_) {
        painter.setBrush(Theme::withOpacity(Theme::accent(), 0.18));
        painter.setPen(QPen(Theme::accent(), 2));
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Theme::withOpacity(Theme::secondaryText(dark), 0.2), 1));
    }
    painter.drawRoundedRect(box, radius, radius);
    // The designs are one stop of the Tab key, walked with the arrows: the ring shows where the keys are.
    if (Theme::showsFocusRing(this)) {
        QPainterPath ring;
        ring.addRoundedRect(box, radius, radius);
        Theme::paintFocusRing(painter, ring, dark);
    }

    const double inset = Zoom::scaled(6, this);
    const double side = Zoom::scaled(92, this);
    const QRectF picture((width() - side) / 2, inset, side, side);
    if (!thumbnail_.isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(picture, Zoom::scaled(8, this), Zoom::scaled(8, this));
        // Saved and restored around the clip, which would otherwise hide the name below the
        // picture.
        painter.save();
        painter.setClipPath(clip);
        painter.drawImage(picture, thumbnail_);
        painter.restore();
    }
    QFont font = Theme::font(Theme::Font::caption, Zoom::of(this));
    font.setWeight(chosen_ ? QFont::DemiBold : QFont::Normal);
    // Set before the name is shortened below, so that it is measured in the weight it is drawn in:
    // demi-bold letters are wider.
    painter.setFont(font);
    painter.setPen(chosen_ ? palette().color(QPalette::WindowText) : Theme::secondaryText(dark));
    // At zoom 1 the picture ends at 6 + 92 = 98. A tile 129 high then leaves a label from 104 to
    // 123, which is 19 for a line of 15.
    const QRectF label(inset, picture.bottom() + inset, width() - 2 * inset,
                       height() - picture.bottom() - 2 * inset);
    // Arabic marks run below the Latin line: they may reach into the inset rather than be cut off.
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                     painter.fontMetrics().elidedText(name_, Qt::ElideRight, int(label.width())));
}

void QRTile::keyPressEvent(QKeyEvent* event) {
    // The grid's tiles are its children, in the designs' order; a row holds as many as its width does.
    const QList<QRTile*> found = parentWidget()->findChildren<QRTile*>(QString(), Qt::FindDirectChildrenOnly);
    const std::vector<QWidget*> tiles(found.begin(), found.end());
    // The columns are counted at each key press, since the row wraps anew when the page's width
    // changes. The layout direction is passed along for right-to-left languages.
    if (const auto by = KeyGrid::step(event, KeyGrid::columns(tiles), layoutDirection())) {
        KeyGrid::moveFocus(tiles, this, *by);
    } else if (KeyGrid::chooses(event)) {
        emit clicked();
    } else {
        // Other keys go to the base class, which leaves them unaccepted so that the parent gets
        // them.
        QWidget::keyPressEvent(event);
    }
}

void QRTile::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints so that the focus ring appears; focusOutEvent does the same to remove it.
    update();
}

void QRTile::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void QRTile::mouseReleaseEvent(QMouseEvent* event) {
    // The release is delivered to the tile that was pressed, even outside it, so dragging away
    // before letting go chooses nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}
