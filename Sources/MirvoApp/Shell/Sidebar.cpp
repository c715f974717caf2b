#include "MirvoApp/Shell/Sidebar.h"

#include "MirvoApp/Base/AppInfo.h"
#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/AppMark.h"
#include "MirvoApp/Controls/ModuleGlyph.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/SymbolLine.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>

namespace {

constexpr int kindRole = Qt::UserRole;
constexpr int moduleRole = Qt::UserRole + 1;

// Row geometry in points. Rows are inset from the column's edges, and the selection is a rounded
// highlight inside that inset, as sidebars draw it.
constexpr int rowInset = 10;
constexpr int contentInset = 18;
constexpr int glyphSize = 22;
constexpr int glyphTextSpacing = 8;
constexpr double selectionRadius = 6;

QColor grey(double white, double opacity) {
    return QColor::fromRgbF(float(white), float(white), float(white), float(opacity));
}

QColor sidebarBackground(bool dark) {
    return dark ? grey(0.15, 1.0) : QColor::fromRgbF(0.910f, 0.918f, 0.929f);
}

/// A slim scroll bar over a clear track, as sidebars have, in the appearance's ink.
QString scrollBarStyle(bool dark) {
    return QStringLiteral(
               "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px 1px; }"
               "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 28px; }"
               "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
               "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
        .arg(dark ? QStringLiteral("rgba(255, 255, 255, 0.28)") : QStringLiteral("rgba(0, 0, 0, 0.24)"));
}

QFont sectionFont() {
    QFont font = Theme::font(Theme::Font::sectionLabel);
    font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::sectionLabelTracking());
    return font;
}

/// A module tile as the rows draw it.
struct GlyphKey {
    Module::Id module;
    int side;
    double scale;
    Qt::LayoutDirection direction;

    QString name() const {
        return QStringLiteral("%1/%2/%3/%4").arg(int(module)).arg(side).arg(scale).arg(int(direction));
    }
};

/// Tiles drawn ahead, on whatever thread, until the rows take them.
class PreparedGlyphs {
public:
    void put(const GlyphKey& key, QImage image) {
        std::lock_guard guard(lock_);
        images_.insert(key.name(), std::move(image));
    }
    QImage take(const GlyphKey& key) {
        std::lock_guard guard(lock_);
        return images_.take(key.name());
    }

private:
    std::mutex lock_;
    QHash<QString, QImage> images_;
};

PreparedGlyphs& preparedGlyphs() {
    static PreparedGlyphs glyphs;
    return glyphs;
}

/// Draws the section titles and module rows; the header row is a widget of its own.
class SidebarDelegate final : public QStyledItemDelegate {
public:
    SidebarDelegate(const Sidebar& sidebar, QObject* parent)
        : QStyledItemDelegate(parent), sidebar_(sidebar) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto kind = static_cast<Sidebar::RowKind>(index.data(kindRole).toInt());
        if (kind == Sidebar::RowKind::section) {
            return {option.rect.width(), sidebar_.rowHeights().section};
        }
        if (kind == Sidebar::RowKind::module) {
            return {option.rect.width(), sidebar_.rowHeights().module};
        }
        return QStyledItemDelegate::sizeHint(option, index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto kind = static_cast<Sidebar::RowKind>(index.data(kindRole).toInt());
        const bool dark = Theme::isDark(option.palette);
        const bool rtl = option.direction == Qt::RightToLeft;
        const QRect inner = option.rect.adjusted(contentInset, 0, -contentInset, 0);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (kind == Sidebar::RowKind::section) {
            painter->setFont(sectionFont());
            painter->setPen(Theme::secondaryText(dark));
            const QRect text = inner.adjusted(0, 0, 0, -5);
            const QFontMetrics metrics = painter->fontMetrics();
            const QString title = metrics.elidedText(index.data().toString(), Qt::ElideRight, text.width());
            // The baseline comes from the interface font's own descent: aligning the text's bottom
            // instead would lift Arabic titles, whose fallback font reaches deeper, off their rows.
            const int width = metrics.horizontalAdvance(title);
            painter->drawText(
                QPoint(rtl ? text.right() + 1 - width : text.left(), text.bottom() + 1 - metrics.descent()),
                title);
        } else if (kind == Sidebar::RowKind::module) {
            const bool selected = option.state & QStyle::State_Selected;
            // The highlight takes the accent colour while the list shows its focus; after a click it
            // stays the quiet grey.
            const bool focused = sidebar_.showsListFocus() && (option.state & QStyle::State_Active);
            if (selected) {
                QPainterPath highlight;
                highlight.addRoundedRect(QRectF(option.rect.adjusted(rowInset, 1, -rowInset, -1)),
                                         selectionRadius, selectionRadius);
                painter->fillPath(highlight,
                                  focused ? Theme::accent() : (dark ? grey(1.0, 0.12) : grey(0.0, 0.09)));
            }
            const auto module = Module(static_cast<Module::Id>(index.data(moduleRole).toInt()));
            // The tightest rows keep a point of room above and below the tile.
            const int side = std::min(glyphSize, option.rect.height() - 2);
            QRect glyph(0, 0, side, side);
            glyph.moveTop(option.rect.top() + (option.rect.height() - side) / 2);
            if (rtl) {
                glyph.moveRight(inner.right());
            } else {
                glyph.moveLeft(inner.left());
            }
            painter->drawPixmap(
                glyph, glyphPixmap(module, side, painter->device()->devicePixelRatioF(), option.direction));
            QRect text = inner;
            if (rtl) {
                text.setRight(glyph.left() - glyphTextSpacing);
            } else {
                text.setLeft(glyph.right() + 1 + glyphTextSpacing);
            }
            painter->setFont(Theme::font(Theme::Font::body));
            painter->setPen(selected && focused ? QColor(Qt::white) : Theme::primaryText(dark));
            painter->drawText(
                text, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        }
        painter->restore();
    }

private:
    const Sidebar& sidebar_;

    /// The module's glyph tile, drawn once per module, size, scale and direction.
    static QPixmap glyphPixmap(Module module, int side, double scale, Qt::LayoutDirection direction) {
        static QHash<QString, QPixmap> cache;
        const GlyphKey key{module.id(), side, scale, direction};
        const QString name = key.name();
        if (auto found = cache.constFind(name); found != cache.constEnd()) {
            return *found;
        }
        QImage image = preparedGlyphs().take(key);
        if (image.isNull()) {
            image = ModuleGlyph::tile(module, side, scale, direction);
        }
        const QPixmap pixmap = QPixmap::fromImage(std::move(image));
        cache.insert(name, pixmap);
        return pixmap;
    }
};

} // namespace

void Sidebar::prepareGlyphs(double scale, Qt::LayoutDirection direction) {
    for (const Module module : Module::allCases()) {
        preparedGlyphs().put({module.id(), glyphSize, scale, direction},
                             ModuleGlyph::tile(module, glyphSize, scale, direction));
    }
}

Sidebar::Sidebar(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("sidebar"));
    setMinimumWidth(minimumColumnWidth);
    setMaximumWidth(maximumColumnWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("sidebarList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolled by whole rows: a window too short for every row scrolls the list to show the selected
    // one, and the header with the logo and name is then whole or out of view, never cut in half under
    // the menu bar.
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list_->setUniformItemSizes(false);
    list_->setItemDelegate(new SidebarDelegate(*this, list_));
    list_->viewport()->setAutoFillBackground(false);
    list_->setAutoFillBackground(false);
    list_->setMouseTracking(false);
    column->addWidget(list_, 1);
    column->addWidget(makeFooter());
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);

    fill();
    showSelection();
    updateFooter();

    connect(list_, &QListWidget::itemSelectionChanged, this, &Sidebar::rowSelected);
    connect(&model_, &AppModel::selectionChanged, this, &Sidebar::showSelection);
    connect(&model_, &AppModel::weekendPresetIDChanged, this, &Sidebar::updateFooter);
    connect(&model_, &AppModel::timeZoneIdentifierChanged, this, &Sidebar::updateFooter);
}

Sidebar::RowKind Sidebar::kind(const QListWidgetItem* item) {
    return static_cast<RowKind>(item->data(kindRole).toInt());
}

std::optional<Module> Sidebar::module(const QListWidgetItem* item) {
    if (!item || kind(item) != RowKind::module) {
        return std::nullopt;
    }
    return Module(static_cast<Module::Id>(item->data(moduleRole).toInt()));
}

QSize Sidebar::sizeHint() const {
    return {idealColumnWidth, QWidget::sizeHint().height()};
}

QWidget* Sidebar::makeHeader() {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("sidebarHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(contentInset, 4, contentInset, 4);
    row->setSpacing(10);
    auto* mark = new AppMark(30, header);
    mark->setObjectName(QStringLiteral("sidebarMark"));
    row->addWidget(mark, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    auto* name = new QLabel(AppInfo::name(), header);
    name->setObjectName(QStringLiteral("sidebarName"));
    name->setFont(Theme::systemFont(17, QFont::Bold));
    auto* version = new QLabel(Localizer::fill(Loc::t("Version %@"), {AppInfo::version()}), header);
    version->setObjectName(QStringLiteral("sidebarVersion"));
    version->setFont(Theme::font(Theme::Font::caption));
    Theme::useSecondaryText(version);
    for (auto* label : {name, version}) {
        label->setTextFormat(Qt::PlainText);
        PageParts::alignLeading(label, Qt::AlignVCenter);
        texts->addWidget(label);
    }
    row->addLayout(texts, 1);
    row->setAlignment(texts, Qt::AlignVCenter);
    // The header sits on the list but is no row of it: clicks go through to nothing.
    header->setAttribute(Qt::WA_TransparentForMouseEvents);
    return header;
}

QWidget* Sidebar::makeFooter() {
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("sidebarFooter"));
    auto* stack = new QVBoxLayout(footer);
    stack->setContentsMargins(0, 0, 0, 8);
    stack->setSpacing(3);

    auto* divider = new QFrame(footer);
    divider->setObjectName(QStringLiteral("sidebarDivider"));
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    stack->addWidget(divider);

    auto* weekRow = new SymbolLine(QStringLiteral("calendar.badge.checkmark"), {.points = 10, .spacing = 6},
                                   QString(), footer);
    weekRow->setContentsMargins(14, 0, 14, 0);
    weekend_ = weekRow->text();
    weekend_->setObjectName(QStringLiteral("sidebarWeekend"));
    stack->addWidget(weekRow);

    timeZone_ = new QLabel(footer);
    timeZone_->setObjectName(QStringLiteral("sidebarTimeZone"));
    timeZone_->setContentsMargins(14, 0, 14, 0);
    stack->addWidget(timeZone_);

    for (auto* label : {weekend_, timeZone_}) {
        label->setTextFormat(Qt::PlainText);
        PageParts::alignLeading(label, Qt::AlignVCenter);
        label->setFont(Theme::font(Theme::Font::caption));
    }
    return footer;
}

void Sidebar::fill() {
    auto* header = new QListWidgetItem(list_);
    header->setData(kindRole, int(RowKind::header));
    header->setFlags(Qt::NoItemFlags);
    QWidget* headerWidget = makeHeader();
    header->setSizeHint(headerWidget->sizeHint());
    list_->setItemWidget(header, headerWidget);

    // Each section lists its modules in module order.
    for (const std::string_view section : Module::sections()) {
        auto* title = new QListWidgetItem(Loc::t(section).toUpper(), list_);
        title->setData(kindRole, int(RowKind::section));
        title->setFlags(Qt::NoItemFlags);
        for (const Module module : Module::allCases()) {
            if (module.group() != section) {
                continue;
            }
            auto* row = new QListWidgetItem(Loc::t(module.title()), list_);
            row->setData(kindRole, int(RowKind::module));
            row->setData(moduleRole, int(module.id()));
            row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        }
    }
}

void Sidebar::rowSelected() {
    const auto selected = list_->selectedItems();
    const auto chosen = selected.isEmpty() ? std::nullopt : module(selected.first());
    if (!chosen) {
        // The list never goes without a selection: the model always has one.
        showSelection();
        return;
    }
    if (!(*chosen == model_.selection())) {
        model_.setSelection(*chosen);
    }
}

void Sidebar::showSelection() {
    const QSignalBlocker blocker(list_);
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem* item = list_->item(i);
        if (const auto rowModule = module(item); rowModule && *rowModule == model_.selection()) {
            list_->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
            if (list_->isVisible()) {
                list_->scrollToItem(item);
            }
            break;
        }
    }
    list_->viewport()->update();
}

void Sidebar::updateFooter() {
    // The zone id (and any Latin or digits in the summary) keeps its own order in the Arabic column.
    // The id is a setting's value, not an interface text: translated where the table has it, but no
    // id the table lacks is a translator's miss.
    weekend_->setText(Loc::isolated(Loc::t(model_.weekendRule().summary())));
    timeZone_->setText(Loc::isolated(Loc::user(model_.timeZoneIdentifier())));
    const bool dark = Theme::isDark(this);
    QPalette palette = timeZone_->palette();
    // The faintest line of the sidebar, yet text: the secondary colour, which is readable on the
    // sidebar's grey (a fainter grey was under 2:1).
    palette.setColor(QPalette::WindowText, Theme::secondaryText(dark));
    timeZone_->setPalette(palette);
    list_->verticalScrollBar()->setStyleSheet(scrollBarStyle(dark));
    if (auto* divider = findChild<QFrame*>(QStringLiteral("sidebarDivider"))) {
        QPalette line = divider->palette();
        line.setColor(QPalette::Window, Theme::separator(dark));
        divider->setPalette(line);
    }
}

void Sidebar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The list has its real height only now: bring the selected row into view without scrolling
    // when it already is (so a first start shows the header above it).
    if (QListWidgetItem* current = list_->currentItem()) {
        list_->scrollToItem(current, QAbstractItemView::EnsureVisible);
    }
}

bool Sidebar::showsListFocus() const {
    return list_->hasFocus() && !clicked_;
}

bool Sidebar::eventFilter(QObject* watched, QEvent* event) {
    // A click on a row, or the focus brought by one, is the mouse's; a key or the focus brought any
    // other way shows the list's focus again.
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress) {
        clicked_ = true;
    } else if (watched == list_ && event->type() == QEvent::FocusIn) {
        clicked_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
    } else if (watched == list_ && event->type() == QEvent::KeyPress && clicked_) {
        clicked_ = false;
        list_->viewport()->update();
    }
    if (watched == list_ && event->type() == QEvent::Resize) {
        fitRows();
    }
    return QWidget::eventFilter(watched, event);
}

void Sidebar::fitRows() {
    int header = 0;
    int sections = 0;
    int modules = 0;
    for (int i = 0; i < list_->count(); ++i) {
        switch (kind(list_->item(i))) {
        case RowKind::header:
            header += list_->item(i)->sizeHint().height();
            break;
        case RowKind::section:
            ++sections;
            break;
        case RowKind::module:
            ++modules;
            break;
        }
    }
    const int room = list_->contentsRect().height();
    // From the roomy rows down to the tight ones, the section titles shrinking along with the rows.
    RowHeights wanted = tightRows;
    for (int height = roomyRows.module; height >= tightRows.module; --height) {
        const RowHeights candidate{height, tightRows.section + (height - tightRows.module) *
                                                                   (roomyRows.section - tightRows.section) /
                                                                   (roomyRows.module - tightRows.module)};
        if (header + sections * candidate.section + modules * candidate.module <= room) {
            wanted = candidate;
            break;
        }
    }
    if (wanted.module != rows_.module || wanted.section != rows_.section) {
        rows_ = wanted;
        list_->doItemsLayout();
    }
    // A shorter window never hides the selected row.
    if (QListWidgetItem* current = list_->currentItem(); current && list_->isVisible()) {
        list_->scrollToItem(current, QAbstractItemView::EnsureVisible);
    }
}

void Sidebar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), sidebarBackground(Theme::isDark(this)));
}

void Sidebar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        updateFooter();
        update();
    }
}
