#include "MirvoApp/Controls/PageParts.h"

#include "MirvoApp/Controls/ControlStyle.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace PageParts {

namespace {

/// A search field tall enough for the marks of Arabic letters. The field cuts what it draws to its
/// line, which its font measures by the first family (the Latin one); the dots under ي and over ث, drawn
/// from the Arabic family, reach past that line and were cut away. The field takes the room they need,
/// the same in both languages, so that the box is as tall whatever is typed.
class SearchField final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    QSize sizeHint() const override { return withMarks(QLineEdit::sizeHint()); }
    QSize minimumSizeHint() const override { return withMarks(QLineEdit::minimumSizeHint()); }

private:
    QSize withMarks(QSize size) const {
        // The line is centred in the field: the deeper of the two overhangs is added on both sides.
        const QFontMetrics metrics = fontMetrics();
        const QRect ink =
            metrics.tightBoundingRect(QStringLiteral("\u062B\u064A \u0640\u062C\u0640 ") + placeholderText());
        const int over = std::max({0, -ink.top() - metrics.ascent(), ink.bottom() + 1 - metrics.descent()});
        size.rheight() += 2 * over;
        return size;
    }
};

void align(QLabel* label, bool leading, Qt::Alignment vertical) {
    const bool rightToLeft = label->layoutDirection() == Qt::RightToLeft;
    const bool right = rightToLeft == leading;
    label->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | vertical);
}

} // namespace

void alignLeading(QLabel* label, Qt::Alignment vertical) {
    align(label, true, vertical);
}

void alignTrailing(QLabel* label, Qt::Alignment vertical) {
    align(label, false, vertical);
}

void setShown(QWidget* widget, bool shown) {
    if (!shown) {
        widget->hide();
        return;
    }
    const QWidget* parent = widget->parentWidget();
    if (!widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && parent && !parent->isVisible()) {
        return;
    }
    widget->show();
}

namespace {

/// Counts the layout requests Qt sends.
class LayoutRequests final : public QObject {
public:
    int sent = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) {
            ++sent;
        }
        return false;
    }
};

} // namespace

void settleLayouts() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        return;
    }
    LayoutRequests requests;
    app->installEventFilter(&requests);
    // One pass sends the requests posted before it; those posted meanwhile, one level further out, wait
    // for the next. The widget tree's depth bounds the passes; the bound only guards against a layout
    // that never settles.
    for (int pass = 0; pass < 64; ++pass) {
        const int before = requests.sent;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (requests.sent == before) {
            break;
        }
    }
    app->removeEventFilter(&requests);
    // A widget these layouts showed (the scroll bar) asks for its picture in a posted event too, which
    // would also wait behind the repaint and then paint it again: it joins the repaint instead.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

QFrame* divider(double opacity, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Theme::withOpacity(Theme::separator(Theme::isDark(parent)), opacity));
    line->setPalette(palette);
    return line;
}

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent) : MeasuredLabel(text, parent) {
    setWordWrap(true);
}

QLabel* bodyLabel(const QString& text, QWidget* parent, bool secondary) {
    auto* label = new WrappingLabel(text, parent);
    Zoom::setFont(label, Theme::Font::body);
    if (secondary) {
        Theme::useSecondaryText(label);
    }
    return label;
}

int firstLineAscent(const QLabel* label) {
    // Rows align their labels by it each time they are made: kept for the run, as the labels' sizes are.
    using Question = std::pair<QString, QFont>;
    static QHash<Question, int> known;
    Question question{label->text().isEmpty() ? QStringLiteral(" ") : label->text(), label->font()};
    if (const auto found = known.constFind(question); found != known.cend()) {
        return *found;
    }
    QTextLayout layout(question.first, question.second);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    const int ascent = int(std::ceil(line.ascent()));
    // Bounded as the labels' sizes are: past it the run starts again rather than grow without end.
    if (known.size() >= 4096) {
        known.clear();
    }
    known.insert(std::move(question), ascent);
    return ascent;
}

void alignFirstBaselines(QLabel* a, QLabel* b) {
    const int ascentA = firstLineAscent(a);
    const int ascentB = firstLineAscent(b);
    const int baseline = std::max(ascentA, ascentB);
    a->setContentsMargins(0, baseline - ascentA, 0, 0);
    b->setContentsMargins(0, baseline - ascentB, 0, 0);
}

QString rgba(const QColor& color) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

namespace {

/// A button painted in one colour with one text colour, by the program's control style (ControlStyle)
/// as every other button is, so it keeps their padding and the gap between its symbol and its title.
void paintFilled(QPushButton* button, const QColor& face, const QColor& disabledFace, const QColor& text) {
    QPalette palette = button->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Button, face);
        palette.setColor(group, QPalette::ButtonText, text);
    }
    palette.setColor(QPalette::Disabled, QPalette::Button, disabledFace);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, text);
    button->setPalette(palette);
    button->setProperty(ControlStyle::filledProperty, true);
    button->update();
}

} // namespace

void fill(QPushButton* button, const QColor& color) {
    // Darkened where white text would not stand out on the tint itself.
    const QColor background = Theme::buttonFill(color);
    paintFilled(button, background, Theme::withOpacity(background, 0.4), Qt::white);
}

void fillQuiet(QPushButton* button) {
    const bool dark = Theme::isDark(button);
    paintFilled(button, Theme::quietFill(dark), Theme::withOpacity(Theme::quietFill(dark), 0.4),
                Theme::primaryText(dark));
}

QToolButton* plainSymbolButton(const QString& name, const QString& symbol, const QColor& color,
                               const QString& help, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(help);
    const int side = Zoom::scaled(13, parent);
    button->setIcon(Symbols::icon(symbol, color, side, parent->layoutDirection()));
    button->setIconSize(QSize(side, side));
    button->setProperty("symbol", symbol);
    return button;
}

namespace {

class LevelLabel final : public MeasuredLabel {
public:
    LevelLabel(const QString& text, QWidget* reference) : MeasuredLabel(text), reference_(reference) {}

    QSize sizeHint() const override { return level(MeasuredLabel::sizeHint()); }
    QSize minimumSizeHint() const override { return level(MeasuredLabel::minimumSizeHint()); }

private:
    QSize level(QSize size) const {
        if (reference_) {
            size.setHeight(std::max(size.height(), reference_->sizeHint().height()));
        }
        return size;
    }

    QPointer<QWidget> reference_;
};

} // namespace

QLabel* levelLabel(const QString& text, QWidget* reference, bool secondary) {
    auto* label = new LevelLabel(text, reference);
    Zoom::setFont(label, Theme::Font::body);
    if (secondary) {
        Theme::useSecondaryText(label);
    }
    alignLeading(label, Qt::AlignVCenter);
    return label;
}

QWidget* captioned(const QString& caption, QWidget* field) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(layout, 6);
    auto* label = new MeasuredLabel(Loc::t(caption).toUpper(), column);
    label->setObjectName(QStringLiteral("caption"));
    Zoom::setFont(label, Theme::Font::sectionLabel, Theme::sectionLabelTracking());
    Theme::useSecondaryText(label);
    layout->addWidget(label);
    layout->addWidget(field);
    return column;
}

SearchBox::SearchBox(const QString& placeholder, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    // The field's own line takes the room of the Arabic marks (SearchField): the box keeps its height.
    Zoom::setMargins(row, 10, 4, 10, 4);
    Zoom::setSpacing(row, 6);
    auto* glass = new SymbolView(QStringLiteral("magnifyingglass"), 15, this);
    field_ = new SearchField(this);
    field_->setFrame(false);
    field_->setPlaceholderText(placeholder);
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    Zoom::setFont(field_, Theme::Font::body);
    clear_ = plainSymbolButton(QStringLiteral("clearSearch"), QStringLiteral("xmark.circle.fill"),
                               Theme::secondaryText(Theme::isDark(this)), QString(), this);
    // Its place is kept while it is hidden: typing the first letter must not widen the box and move
    // what stands beside it.
    QSizePolicy kept = clear_->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    clear_->setSizePolicy(kept);
    clear_->hide();
    row->addWidget(glass);
    row->addWidget(field_, 1);
    row->addWidget(clear_);
    connect(field_, &QLineEdit::textChanged, clear_, [this](const QString& text) {
        // Cleared with the keyboard, the search goes on in the field, where the button hiding itself
        // would pass the focus on to the next control.
        if (text.isEmpty() && window()->focusWidget() == clear_) {
            field_->setFocus(Qt::OtherFocusReason);
        }
        clear_->setVisible(!text.isEmpty());
    });
    connect(clear_, &QToolButton::clicked, field_, &QLineEdit::clear);
}

void SearchBox::paintEvent(QPaintEvent*) {
    // The secondary colour at 0.1 opacity, rounded.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Zoom::scaled(8, this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withOpacity(Theme::secondaryText(Theme::isDark(this)), 0.1));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

} // namespace PageParts
