#include "MirvoApp/Views/History/HistoryList.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/ModuleGlyph.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoApp/Views/Converter/ConverterParts.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

// MARK: - The model

HistoryListModel::HistoryListModel(HistoryModel& history, QObject* parent)
    : QAbstractListModel(parent), history_(history) {}

int HistoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown_) {
        return {};
    }
    // The card is drawn by the delegate; the title serves assistive technology and sorting-free reads.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        return Loc::user(toQString(entry(index.row()).title));
    }
    return {};
}

void HistoryListModel::reset() {
    beginResetModel();
    shown_ = std::min(pageSize, int(history_.entries().size()));
    endResetModel();
}

bool HistoryListModel::showMore() {
    const int total = int(history_.entries().size());
    if (shown_ >= total) {
        return false;
    }
    const int more = std::min(total, shown_ + pageSize);
    beginInsertRows({}, shown_, more - 1);
    shown_ = more;
    endInsertRows();
    return true;
}

// MARK: - The delegate

namespace {

// The card's measures in points, as the entry cards were laid out: 18 between cards and inside their
// edges, a glyph of 28, 12 between glyph, texts and buttons, 3 between the texts, 4 between the
// buttons, 14 around the divider of an opened detail; corners of 14.
constexpr double gapPoints = 18;
constexpr double marginPoints = 18;
constexpr double glyphPoints = 28;
constexpr double spacingPoints = 12;
constexpr double textSpacingPoints = 3;
constexpr double buttonSpacingPoints = 4;
constexpr double detailSpacingPoints = 14;
constexpr double buttonSymbolPoints = 13;

QFont detailFont(double zoom) {
    // The monospaced face of the interface's own family, with its Arabic face for Arabic lines.
    QFont mono = Theme::systemFont(13, QFont::Normal, zoom);
    mono.setStyleHint(QFont::Monospace);
    mono.setFamilies({QStringLiteral("Noto Sans Mono"), QStringLiteral("Noto Sans Arabic")});
    return mono;
}

/// A line of a converter's entry recorded in English ("label: value  (note)") as the converter would
/// show it in Arabic: the first row's label in the converter's words, the rates' age translated; the
/// other lines as any entry's. Entries saved in Arabic are already in the converter's words.
QString converterLine(const QString& line) {
    const auto colon = line.indexOf(QLatin1String(": "));
    if (colon <= 0) {
        return Loc::userLines(line);
    }
    QString value = line.mid(colon + 2);
    QString note;
    static const QRegularExpression fetched(QStringLiteral(R"(^(.*)  \((fetched [^()]*)\)$)"));
    if (const QRegularExpressionMatch match = fetched.match(value); match.hasMatch()) {
        value = match.captured(1);
        note = QStringLiteral("  (") + Loc::t(match.captured(2)) + u')';
    }
    const std::optional<QString> label = Converter::recordedHeadline(line.left(colon));
    if (!label && note.isEmpty()) {
        return Loc::userLines(line);
    }
    const QString shownLabel = label ? *label : Loc::userLines(line.left(colon));
    // The line is Arabic although its first words are the amount: a right-to-left mark says so, so
    // that it is not set apart as a left-to-right line; the value keeps its own order after the label.
    return QChar(0x200F) + shownLabel + QStringLiteral(": ") + Localizer::isolate(Loc::user(value)) + note;
}

/// A summary or detail as shown: line by line, a result row's label and its value each translated.
QString shownLines(const HistoryEntry& entry, const std::string& text) {
    const QString lines = toQString(text);
    if (!Loc::arabic() || entry.module != "converter") {
        return Loc::userLines(lines);
    }
    QStringList shown = lines.split(u'\n');
    for (QString& line : shown) {
        line = converterLine(line);
    }
    return shown.join(u'\n');
}

} // namespace

HistoryDelegate::HistoryDelegate(HistoryModel& history, HistoryList& list)
    : QStyledItemDelegate(&list), history_(history), list_(list) {
    // The date lines kept are written in the zone they were worked out in.
    connect(&history.appModel(), &AppModel::timeZoneIdentifierChanged, this, [this] { dates_.clear(); });
}

QString HistoryDelegate::nameOf(Button button) {
    switch (button) {
    case Button::pin:
        return QStringLiteral("pin");
    case Button::copy:
        return QStringLiteral("copy");
    case Button::details:
        return QStringLiteral("details");
    case Button::remove:
        return QStringLiteral("delete");
    }
    return {};
}

HistoryDelegate::Face HistoryDelegate::face(const HistoryEntry& entry, Button button) const {
    const QColor tint = HistoryModel::tintOf(entry);
    const QColor secondary = Theme::secondaryText(Theme::isDark(&list_));
    switch (button) {
    case Button::pin:
        return entry.pinned ? Face{QStringLiteral("pin.fill"), tint, Loc::t("Unpin")}
                            : Face{QStringLiteral("pin"), secondary, Loc::t("Pin to the top")};
    case Button::copy:
        return history_.copiedEntry() == entry.id
                   ? Face{QStringLiteral("checkmark"), tint, Loc::t("Copy the full result")}
                   : Face{QStringLiteral("doc.on.doc"), secondary, Loc::t("Copy the full result")};
    case Button::details:
        return history_.isExpanded(entry.id)
                   ? Face{QStringLiteral("chevron.up"), secondary, Loc::t("Hide details")}
                   : Face{QStringLiteral("chevron.down"), secondary, Loc::t("Show details")};
    case Button::remove:
        return Face{QStringLiteral("trash"), secondary, Loc::t("Delete this entry")};
    }
    return {};
}

QString HistoryDelegate::title(const HistoryEntry& entry) const {
    return Loc::isolated(Loc::user(toQString(entry.title)));
}

QString HistoryDelegate::summary(const HistoryEntry& entry) const {
    if (entry.module == "converter") {
        return Loc::isolated(shownLines(entry, entry.summary));
    }
    return Loc::isolated(Loc::user(toQString(entry.summary)));
}

QString HistoryDelegate::date(const HistoryEntry& entry) const {
    // Worked out for the rows drawn only: the calendar's formatting is the dearest part of a row.
    auto found = dates_.find(entry.id);
    if (found == dates_.end()) {
        found = dates_.insert(entry.id, history_.dateLine(entry));
    }
    return *found;
}

QString HistoryDelegate::detail(const HistoryEntry& entry) const {
    // Line by line: each line of a result is a label and its value, translated and isolated alone.
    return Loc::isolated(shownLines(entry, entry.detail));
}

const HistoryDelegate::Metrics& HistoryDelegate::metrics() const {
    const double zoom = Zoom::of(&list_);
    const int width = list_.rowWidth();
    const bool rtl = list_.layoutDirection() == Qt::RightToLeft;
    if (zoom == metrics_.zoom && width == metrics_.width && rtl == metrics_.rtl) {
        return metrics_;
    }
    if (zoom != metrics_.zoom || rtl != metrics_.rtl) {
        metrics_.title = Theme::font(Theme::Font::bodyBold, zoom);
        metrics_.summary = Theme::font(Theme::Font::value, zoom);
        metrics_.date = Theme::font(Theme::Font::caption, zoom);
        metrics_.dateHeight = 0;
        // The buttons are as large as the plain tool buttons the cards had.
        QToolButton probe;
        probe.setAutoRaise(true);
        const int side = Zoom::scaled(buttonSymbolPoints, zoom);
        probe.setIconSize(QSize(side, side));
        probe.setIcon(icon(QStringLiteral("trash"), Qt::black));
        metrics_.button = probe.sizeHint();
        metrics_.gap = Zoom::scaled(gapPoints, zoom);
        metrics_.margin = Zoom::scaled(marginPoints, zoom);
        metrics_.glyph = int(std::lround(glyphPoints * zoom));
        metrics_.spacing = Zoom::scaled(spacingPoints, zoom);
        metrics_.textSpacing = Zoom::scaled(textSpacingPoints, zoom);
        metrics_.buttonSpacing = Zoom::scaled(buttonSpacingPoints, zoom);
        metrics_.detailSpacing = Zoom::scaled(detailSpacingPoints, zoom);
        icons_.clear();
        cards_.clear();
        tiles_.clear();
    }
    metrics_.zoom = zoom;
    metrics_.width = width;
    metrics_.rtl = rtl;
    heights_.clear();
    measured_.clear();
    return metrics_;
}

int HistoryDelegate::textWidth() const {
    const Metrics& m = metrics();
    const int buttonsWidth = 4 * m.button.width() + 3 * m.buttonSpacing;
    return std::max(1, m.width - 2 * m.margin - m.glyph - 2 * m.spacing - buttonsWidth);
}

int HistoryDelegate::textHeight(const QFont& font, const QString& text, int width, bool wrap) const {
    // As a label measures its plain text, so the rows are as tall as the cards were.
    const QFontMetrics measure(font);
    return measure
        .boundingRect(QRect(0, 0, width, 100000), (wrap ? Qt::TextWordWrap : 0) | leading() | Qt::AlignTop,
                      text)
        .height();
}

int HistoryDelegate::detailHeight(const HistoryEntry& entry, int width) const {
    if (QLabel* label = list_.detailLabel(entry.id)) {
        return label->heightForWidth(width);
    }
    return textHeight(detailFont(metrics().zoom), detail(entry), width);
}

Qt::Alignment HistoryDelegate::leading() const {
    return (list_.layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
}

const QIcon& HistoryDelegate::icon(const QString& symbol, const QColor& color) const {
    const QString key = symbol + QLatin1Char('/') + color.name(QColor::HexArgb);
    auto found = icons_.find(key);
    if (found == icons_.end()) {
        found =
            icons_.insert(key, Symbols::icon(symbol, color, Zoom::scaled(buttonSymbolPoints, metrics_.zoom),
                                             list_.layoutDirection()));
    }
    return *found;
}

HistoryDelegate::Geometry HistoryDelegate::geometry(const HistoryEntry& entry, const QRect& rect) const {
    const Metrics& m = metrics();
    Geometry g;
    g.card = rect;
    const QRect inner = rect.adjusted(m.margin, m.margin, -m.margin, -m.margin);
    const int width = textWidth();
    const int left = inner.left() + m.glyph + m.spacing;
    g.glyph = QRect(inner.left(), inner.top(), m.glyph, m.glyph);
    const auto [titleHeight, summaryHeight] = textHeights(entry, width);
    g.title = QRect(left, inner.top(), width, titleHeight);
    g.summary = QRect(left, g.title.bottom() + 1 + m.textSpacing, width, summaryHeight);
    if (m.dateHeight == 0) {
        // Every date line is written in the same script, so one measures them all.
        metrics_.dateHeight = textHeight(m.date, date(entry), width, false);
    }
    g.date = QRect(left, g.summary.bottom() + 1 + m.textSpacing, width, m.dateHeight);
    int x = left + width + m.spacing;
    for (QRect& button : g.buttons) {
        button = QRect(QPoint(x, inner.top()), m.button);
        x += m.button.width() + m.buttonSpacing;
    }
    const int top = std::max({m.glyph, g.date.bottom() + 1 - inner.top(), m.button.height()});
    int bottom = inner.top() + top;
    if (history_.isExpanded(entry.id)) {
        g.divider = QRect(inner.left(), bottom + m.detailSpacing, inner.width(), 1);
        g.detail = QRect(inner.left(), g.divider.bottom() + 1 + m.detailSpacing, inner.width(),
                         detailHeight(entry, inner.width()));
        bottom = g.detail.bottom() + 1;
    }
    g.card.setBottom(bottom + m.margin - 1);
    if (m.rtl) {
        for (QRect* part : {&g.glyph, &g.title, &g.summary, &g.date, &g.buttons[0], &g.buttons[1],
                            &g.buttons[2], &g.buttons[3], &g.divider, &g.detail}) {
            if (!part->isNull()) {
                part->moveLeft(rect.left() + rect.right() - part->right());
            }
        }
        // Reading order runs right to left, so the first button is the rightmost.
    }
    return g;
}

std::pair<int, int> HistoryDelegate::textHeights(const HistoryEntry& entry, int width) const {
    // Laying the texts out is the dearest part of measuring a row, and every paint and every click
    // needs the row's parts; an entry's texts never change, so they are measured once per width and
    // zoom (metrics() forgets them), also across searches that show the entry again.
    const Metrics& m = metrics();
    const std::size_t texts =
        std::hash<std::string>{}(entry.title) ^ (std::hash<std::string>{}(entry.summary) << 1);
    auto found = measured_.find(entry.id);
    if (found == measured_.end() || found->texts != texts) {
        if (measured_.size() > 4096) {
            measured_.clear();
        }
        found = measured_.insert(entry.id, Measured{texts, textHeight(m.title, title(entry), width),
                                                    textHeight(m.summary, summary(entry), width)});
    }
    return {found->title, found->summary};
}

int HistoryDelegate::rowHeight(int row) const {
    const HistoryEntry& entry = list_.listModel().entry(row);
    const Metrics& m = metrics();
    auto found = heights_.find(entry.id);
    if (found == heights_.end()) {
        const Geometry g = geometry(entry, QRect(0, 0, m.width, 1));
        found = heights_.insert(entry.id, g.card.height());
    }
    // The space between cards lies above every card but the first, so a page added below moves none.
    return *found + (row > 0 ? m.gap : 0);
}

QSize HistoryDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    return {list_.rowWidth(), rowHeight(index.row())};
}

void HistoryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const HistoryEntry& entry = list_.listModel().entry(index.row());
    const Metrics& m = metrics();
    QRect rect = option.rect;
    rect.setLeft(0);
    rect.setWidth(m.width);
    if (index.row() > 0) {
        rect.setTop(rect.top() + m.gap);
    }
    const Geometry g = geometry(entry, rect);
    const bool dark = Theme::isDark(&list_);
    const QColor tint = HistoryModel::tintOf(entry);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setLayoutDirection(list_.layoutDirection());
    const bool focused = list_.hasFocus() && (option.state & QStyle::State_HasFocus);
    paintCard(*painter, g, entry, dark, focused);

    const int flags = int(Qt::TextWordWrap | leading() | Qt::AlignTop);
    painter->setPen(list_.palette().color(QPalette::WindowText));
    painter->setFont(m.title);
    painter->drawText(g.title, flags, title(entry));
    // Coloured text is made readable on the card, as a label given the colour makes it.
    painter->setPen(Theme::readableText(tint, dark));
    painter->setFont(m.summary);
    painter->drawText(g.summary, flags, summary(entry));
    painter->setPen(Theme::secondaryText(dark));
    painter->setFont(m.date);
    painter->drawText(g.date, int(leading() | Qt::AlignTop), date(entry));

    const auto hovered = list_.hovered();
    for (int n = 0; n < 4; ++n) {
        const Face shown = face(entry, buttons[n]);
        QStyleOptionToolButton button;
        button.initFrom(&list_);
        button.rect = g.buttons[n];
        button.state = QStyle::State_Enabled | QStyle::State_AutoRaise;
        if (hovered && hovered->first == index.row() && int(hovered->second) == n) {
            button.state |= QStyle::State_MouseOver | QStyle::State_Raised;
        }
        button.subControls = QStyle::SC_ToolButton;
        button.toolButtonStyle = Qt::ToolButtonIconOnly;
        button.icon = icon(shown.symbol, shown.color);
        const int side = Zoom::scaled(buttonSymbolPoints, m.zoom);
        button.iconSize = QSize(side, side);
        list_.style()->drawComplexControl(QStyle::CC_ToolButton, &button, painter, &list_);
    }
    if (!g.divider.isNull()) {
        painter->fillRect(g.divider, Theme::withOpacity(Theme::separator(dark), 0.4));
    }
    painter->restore();
}

namespace {

/// The card's fill and its border, wholly inside its shape.
void paintFrame(QPainter& painter, const QRectF& shape, double zoom, bool dark, bool focused) {
    const double line = 1.0 * zoom;
    const double radius = 14.0 * zoom;
    QPainterPath outline;
    outline.addRoundedRect(shape, radius, radius);
    painter.fillPath(outline, Theme::cardFill(dark));
    painter.setPen(QPen(focused ? Theme::accent() : Theme::cardBorder(dark), focused ? 2 * line : line));
    painter.setBrush(Qt::NoBrush);
    const double inset = focused ? line : line / 2;
    painter.drawRoundedRect(shape.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
}

/// Whether a picture of `ratio` device pixels a point, copied to `point`, lands on whole device pixels
/// with nothing in the painter to blend or bend it: then the copy has exactly the pixels drawing there
/// would give.
bool copiesExactly(const QPainter& painter, QPointF point, double ratio) {
    if (ratio != std::floor(ratio) || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return false;
    }
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() != ratio || transform.m22() != ratio) {
        return false;
    }
    const QPointF device = transform.map(point);
    return device.x() == std::floor(device.x()) && device.y() == std::floor(device.y());
}

// Cards taller than this (a long opened detail) are drawn each time rather than kept as a picture.
constexpr int largestCardPicture = 480;
// Enough for every height a screen of cards has (one, two or three lines of title and summary, an
// opened detail or two), focused and not.
constexpr std::size_t cardPictures = 8;

QImage blankPicture(QSize size, double ratio, const QColor& ground) {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(ground);
    return image;
}

} // namespace

void HistoryDelegate::paintCard(QPainter& painter, const Geometry& g, const HistoryEntry& entry, bool dark,
                                bool focused) const {
    // The stroke of the rounded border and the glyph's vector symbol are most of a card's drawing, and
    // every card of a size looks alike. Drawn once on the ground they stand on (the page's plain
    // background, the card's plain fill) and copied to whole device pixels, they give the same pixels.
    const Metrics& m = metrics();
    // The device painted on, which is not the widget when it is drawn into a window or a picture.
    const QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const double ratio = device ? device->devicePixelRatio() : 1.0;
    if (copiesPictures_ && g.card.height() <= largestCardPicture &&
        copiesExactly(painter, g.card.topLeft(), ratio)) {
        painter.drawImage(g.card.topLeft(), cardPicture(g.card.size(), ratio, dark, focused));
    } else {
        paintFrame(painter, QRectF(g.card), m.zoom, dark, focused);
    }
    if (copiesPictures_ && copiesExactly(painter, g.glyph.topLeft(), ratio)) {
        painter.drawImage(g.glyph.topLeft(), tilePicture(entry, g.glyph.width(), ratio, dark));
    } else {
        ModuleGlyph::paintTile(painter, QRectF(g.glyph), HistoryModel::symbolOf(entry),
                               HistoryModel::tintOf(entry), list_.layoutDirection());
    }
}

void HistoryDelegate::setCopiesPictures(bool copies) {
    copiesPictures_ = copies;
    cards_.clear();
    tiles_.clear();
}

const QImage& HistoryDelegate::cardPicture(QSize size, double ratio, bool dark, bool focused) const {
    const auto same = [&](const CardPicture& card) {
        return card.size == size && card.ratio == ratio && card.dark == dark && card.focused == focused;
    };
    auto found = std::find_if(cards_.begin(), cards_.end(), same);
    if (found == cards_.end()) {
        if (cards_.size() >= cardPictures) {
            cards_.pop_back();
        }
        QImage image = blankPicture(size, ratio, Theme::pageBackground(dark));
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            paintFrame(painter, QRectF(QPointF(0, 0), QSizeF(size)), metrics().zoom, dark, focused);
        }
        cards_.insert(cards_.begin(), CardPicture{size, ratio, dark, focused, std::move(image)});
    } else if (found != cards_.begin()) {
        std::rotate(cards_.begin(), found, found + 1);
    }
    return cards_.front().image;
}

const QImage& HistoryDelegate::tilePicture(const HistoryEntry& entry, int side, double ratio,
                                           bool dark) const {
    const QString symbol = HistoryModel::symbolOf(entry);
    const QColor tint = HistoryModel::tintOf(entry);
    const QString key = symbol + QLatin1Char('/') + tint.name(QColor::HexArgb) + QLatin1Char('/') +
                        QString::number(side) + QLatin1Char('/') + QString::number(ratio) +
                        (dark ? QStringLiteral("/dark") : QString());
    auto found = tiles_.find(key);
    if (found == tiles_.end()) {
        QImage image = blankPicture(QSize(side, side), ratio, Theme::cardFill(dark));
        {
            QPainter painter(&image);
            ModuleGlyph::paintTile(painter, QRectF(0, 0, side, side), symbol, tint, list_.layoutDirection());
        }
        found = tiles_.insert(key, image);
    }
    return *found;
}

void HistoryDelegate::act(std::int64_t id, Button button) {
    const auto& entries = history_.entries();
    if (std::none_of(entries.begin(), entries.end(), [id](const HistoryEntry& e) { return e.id == id; })) {
        return;
    }
    switch (button) {
    case Button::pin:
        history_.togglePinned(id);
        break;
    case Button::copy:
        history_.copy(id);
        break;
    case Button::details:
        history_.toggleExpanded(id);
        break;
    case Button::remove:
        history_.deleteEntry(id);
        break;
    }
}

bool HistoryDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem&,
                                const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid()) {
        return false;
    }
    const HistoryEntry& entry = list_.listModel().entry(index.row());
    for (int n = 0; n < 4; ++n) {
        const QRect rect = list_.buttonRect(entry.id, buttons[n]);
        if (rect.contains(event->pos())) {
            QToolTip::showText(event->globalPos(), face(entry, buttons[n]).help, view->viewport(), rect);
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

void HistoryDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    const HistoryEntry& entry = list_.listModel().entry(index.row());
    QRect rect = option.rect;
    rect.setLeft(0);
    rect.setWidth(metrics().width);
    if (index.row() > 0) {
        rect.setTop(rect.top() + metrics().gap);
    }
    editor->setGeometry(geometry(entry, rect).detail);
}

// MARK: - The view

HistoryList::HistoryList(HistoryModel& history, QWidget* parent)
    : QListView(parent), history_(history), model_(new HistoryListModel(history, this)) {
    setObjectName(QStringLiteral("entries"));
    delegate_ = new HistoryDelegate(history, *this);
    setModel(model_);
    setItemDelegate(delegate_);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(false);
    setMouseTracking(true);
    // Reached with Tab, as the cards' buttons were; a click on a card leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int HistoryList::rowWidth() const {
    return std::max(1, viewport()->width());
}

QSize HistoryList::sizeHint() const {
    return {QListView::sizeHint().width(), height_};
}

QSize HistoryList::minimumSizeHint() const {
    return {0, height_};
}

void HistoryList::reload() {
    delegate_->forgetHeights();
    hovered_.reset();
    model_->reset();
    opened_.clear();
    placeDetails();
    fitHeight();
}

void HistoryList::refreshEntries() {
    placeDetails();
    fitHeight();
    viewport()->update();
}

bool HistoryList::showMore() {
    if (!model_->showMore()) {
        return false;
    }
    placeDetails();
    fitHeight();
    return true;
}

void HistoryList::placeDetails() {
    // Only opened entries have a widget: their detail, selectable as the card's label was.
    std::set<std::int64_t> opened;
    bool changed = false;
    for (int row = 0; row < model_->rowCount(); ++row) {
        const HistoryEntry& entry = model_->entry(row);
        const QModelIndex index = model_->index(row);
        const bool open = history_.isExpanded(entry.id);
        if (open) {
            opened.insert(entry.id);
        }
        if (open && !indexWidget(index)) {
            auto* detail = new QLabel(delegate_->detail(entry));
            detail->setObjectName(QStringLiteral("detail"));
            detail->setWordWrap(true);
            detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
            detail->setTextFormat(Qt::PlainText);
            detail->setFont(detailFont(Zoom::of(this)));
            detail->setAlignment((layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) |
                                 Qt::AlignAbsolute | Qt::AlignTop);
            detail->setAutoFillBackground(false);
            detail->setProperty("entry", qint64(entry.id));
            setIndexWidget(index, detail);
            delegate_->forgetHeight(entry.id);
            changed = true;
        } else if (!open && indexWidget(index)) {
            setIndexWidget(index, nullptr);
            delegate_->forgetHeight(entry.id);
            changed = true;
        }
    }
    if (opened != opened_) {
        // A detail closed or opened elsewhere changes its row's height.
        for (const std::int64_t id : opened_) {
            delegate_->forgetHeight(id);
        }
        opened_ = std::move(opened);
        changed = true;
    }
    if (changed) {
        scheduleDelayedItemsLayout();
    }
}

void HistoryList::fitHeight() {
    int height = 0;
    for (int row = 0; row < model_->rowCount(); ++row) {
        height += delegate_->rowHeight(row);
    }
    if (height != height_) {
        height_ = height;
        setFixedHeight(height);
        updateGeometry();
    }
}

int HistoryList::rowOf(std::int64_t id) const {
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (model_->entry(row).id == id) {
            return row;
        }
    }
    return -1;
}

QRect HistoryList::cardRect(int row) const {
    QRect card = visualRect(model_->index(row));
    card.setLeft(0);
    card.setWidth(rowWidth());
    if (row > 0) {
        // The gap above all but the first card.
        card.setTop(card.top() + Zoom::scaled(gapPoints, Zoom::of(this)));
    }
    return card;
}

QRect HistoryList::buttonRect(std::int64_t id, HistoryDelegate::Button button) const {
    const int row = rowOf(id);
    if (row < 0) {
        return {};
    }
    return delegate_->geometry(model_->entry(row), cardRect(row)).buttons[int(button)];
}

QLabel* HistoryList::detailLabel(std::int64_t id) const {
    const int row = rowOf(id);
    if (row < 0) {
        return nullptr;
    }
    return qobject_cast<QLabel*>(indexWidget(model_->index(row)));
}

void HistoryList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    if (rowWidth() != measuredWidth_) {
        measuredWidth_ = rowWidth();
        // Texts wrap anew at another width.
        delegate_->forgetHeights();
        scheduleDelayedItemsLayout();
        fitHeight();
    }
}

void HistoryList::setHovered(std::optional<std::pair<int, HistoryDelegate::Button>> hovered) {
    if (hovered == hovered_) {
        return;
    }
    hovered_ = hovered;
    viewport()->setCursor(hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
    viewport()->update();
}

void HistoryList::mouseMoveEvent(QMouseEvent* event) {
    QListView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        setHovered(std::nullopt);
        return;
    }
    const std::int64_t id = model_->entry(index.row()).id;
    for (const HistoryDelegate::Button button : HistoryDelegate::buttons) {
        if (buttonRect(id, button).contains(event->position().toPoint())) {
            setHovered(std::make_pair(index.row(), button));
            return;
        }
    }
    setHovered(std::nullopt);
}

std::optional<std::pair<std::int64_t, HistoryDelegate::Button>> HistoryList::buttonAt(QPoint point) const {
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) {
        return std::nullopt;
    }
    const std::int64_t id = model_->entry(index.row()).id;
    for (const HistoryDelegate::Button button : HistoryDelegate::buttons) {
        if (buttonRect(id, button).contains(point)) {
            return std::make_pair(id, button);
        }
    }
    return std::nullopt;
}

void HistoryList::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && buttonAt(event->position().toPoint())) {
        pressed_ = buttonAt(event->position().toPoint());
        return;
    }
    pressed_.reset();
    QListView::mousePressEvent(event);
}

void HistoryList::mouseReleaseEvent(QMouseEvent* event) {
    const auto released = buttonAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && pressed_) {
        const auto pressed = std::exchange(pressed_, std::nullopt);
        if (released == pressed) {
            // The list is read again by most actions, so each runs after the click is delivered.
            QMetaObject::invokeMethod(
                this, [this, target = *released] { delegate_->act(target.first, target.second); },
                Qt::QueuedConnection);
        }
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void HistoryList::mouseDoubleClickEvent(QMouseEvent* event) {
    // A quick second click on a button is a second click, not a double click on the row.
    if (event->button() == Qt::LeftButton && buttonAt(event->position().toPoint())) {
        pressed_ = buttonAt(event->position().toPoint());
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void HistoryList::leaveEvent(QEvent* event) {
    QListView::leaveEvent(event);
    setHovered(std::nullopt);
}

void HistoryList::keyPressEvent(QKeyEvent* event) {
    // The buttons of the current card, from the keyboard: Space or Enter opens or closes its detail,
    // Ctrl+C copies it, Delete deletes it.
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        const std::int64_t id = model_->entry(current.row()).id;
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter) {
            history_.toggleExpanded(id);
            return;
        }
        if (event->matches(QKeySequence::Copy)) {
            history_.copy(id);
            return;
        }
        if (event->key() == Qt::Key_Delete) {
            history_.deleteEntry(id);
            return;
        }
    }
    QListView::keyPressEvent(event);
}

void HistoryList::wheelEvent(QWheelEvent* event) {
    // The list scrolls with the page, never inside itself.
    event->ignore();
}

void HistoryList::scrollTo(const QModelIndex& index, ScrollHint) {
    if (index.isValid()) {
        emit wantsVisible(visualRect(index));
    }
}

bool HistoryList::event(QEvent* event) {
    if (event->type() == Zoom::changeEvent() || event->type() == QEvent::LayoutDirectionChange) {
        delegate_->forgetHeights();
        scheduleDelayedItemsLayout();
        fitHeight();
    }
    return QListView::event(event);
}
