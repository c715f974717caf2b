#include "MirvoApp/Controls/PageChrome.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/ContentSlot.h"
#include "MirvoApp/Controls/ModuleGlyph.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

PageChrome::PageChrome(QString title, QString subtitle, QString systemImage, const QColor& tint,
                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pageChrome"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("pageScroll"));
    // Not a stop of the Tab key: it would take the focus with nothing to show for it (and on the
    // calendar, hand the arrows to the calendar's keys unseen). Page Up and Page Down still scroll from
    // any control of the page that leaves them, as a key a control does not use goes up to its parents.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outer->addWidget(scroll_);

    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("page"));
    Zoom::setPageZoom(page_, 1.0);
    stack_ = new QVBoxLayout(page_);
    Zoom::setMargins(stack_, 22);
    Zoom::setSpacing(stack_, 18);

    auto* header = new QWidget(page_);
    header->setObjectName(QStringLiteral("pageHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(headerRow, 12);
    glyph_ = new ModuleGlyph(std::move(systemImage), tint, 38, header);
    glyph_->setObjectName(QStringLiteral("pageGlyph"));
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(texts, 2);
    title_ = new MeasuredLabel(Loc::t(title), header);
    title_->setObjectName(QStringLiteral("pageTitle"));
    title_->setTextFormat(Qt::PlainText);
    Zoom::setFont(title_, Theme::Font::title);
    subtitle_ = new PageParts::WrappingLabel(Loc::t(subtitle), header);
    subtitle_->setObjectName(QStringLiteral("pageSubtitle"));
    subtitle_->setTextFormat(Qt::PlainText);
    Zoom::setFont(subtitle_, Theme::Font::body);
    Theme::useSecondaryText(subtitle_);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    headerRow->addWidget(glyph_, 0, Qt::AlignVCenter);
    headerRow->addLayout(texts, 1);
    headerRow->setAlignment(texts, Qt::AlignVCenter);
    stack_->addWidget(header);
    stack_->addStretch(1);

    scroll_->setWidget(page_);
    // The page background is painted once, behind everything, by the chrome itself, so that it
    // follows the appearance; the scroll area and the page stay transparent.
    page_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setAutoFillBackground(false);
}

PageChrome::PageChrome(Module module, QWidget* parent)
    : PageChrome(toQString(module.title()), toQString(module.subtitle()), toQString(module.icon()),
                 module.tint().color(), parent) {}

void PageChrome::setContent(QWidget* content) {
    // Before the stretch that keeps the page at the top.
    ContentSlot::replace(stack_, 1, content_, content);
}

QVBoxLayout* PageChrome::contentLayout() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("pageContent"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(layout, 18);
    setContent(box);
    return layout;
}

double PageChrome::layoutWidth() const {
    return std::max(double(width()) / zoom_, 1.0);
}

void PageChrome::updateZoom() {
    const double zoom = Zoom::factor(double(width()));
    if (zoom == zoom_) {
        return;
    }
    zoom_ = zoom;
    Zoom::setPageZoom(page_, zoom_);
}

void PageChrome::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::pageBackground(Theme::isDark(this)));
}

void PageChrome::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateZoom();
}

void PageChrome::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Content built before it was put on the page took zoom 1; it takes the page's zoom now. A new zoom
    // has just been applied to all of it, and at zoom 1 it has its sizes already: applying them again
    // would only lay out and mark for drawing every widget of the page a second time.
    const double before = zoom_;
    updateZoom();
    if (zoom_ != 1.0 && zoom_ == before) {
        Zoom::refresh(page_);
    }
}

void PageChrome::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
}
