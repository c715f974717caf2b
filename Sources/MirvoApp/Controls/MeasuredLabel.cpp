#include "MirvoApp/Controls/MeasuredLabel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QMargins>
#include <QMovie>
#include <QPicture>
#include <QPixmap>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

/// Everything QLabel's sizes of a text depend on.
struct Question {
    QString text;
    QFont font;
    int format = 0;
    int alignment = 0;
    bool wordWrap = false;
    int interaction = 0;
    int indent = 0;
    int margin = 0;
    QMargins margins;
    QSize minimum;
    QSize maximum;
    int frameWidth = 0;
    int direction = 0;
    int dpi = 0;

    bool operator==(const Question&) const = default;
};

size_t qHash(const Question& q, size_t seed = 0) {
    return qHashMulti(seed, q.text, q.font, q.alignment, q.wordWrap, q.margins.top(), q.margins.left(),
                      q.minimum.width(), q.maximum.width());
}

struct Answers {
    std::optional<QSize> hint;
    std::optional<QSize> minimum;
    std::vector<std::pair<int, int>> heights;
};

/// Enough for the texts of every page and the values typed in a long session; past it the answers
/// start again rather than grow without end.
constexpr qsizetype questionsKept = 4096;
/// The widths a page's layouts ask one label about are few: its hints', the window's, the final one.
constexpr std::size_t widthsKept = 8;

QHash<Question, Answers>& answers() {
    static QHash<Question, Answers> kept;
    return kept;
}

std::optional<Question> questionOf(const QLabel* label) {
    // Polishing may set the font or the margins the question is made of, as QLabel polishes first too.
    label->ensurePolished();
    if (label->buddy() || label->movie() || !label->pixmap().isNull() || !label->picture().isNull()) {
        return std::nullopt;
    }
    return Question{label->text(),
                    label->font(),
                    int(label->textFormat()),
                    int(label->alignment()),
                    label->wordWrap(),
                    int(label->textInteractionFlags()),
                    label->indent(),
                    label->margin(),
                    label->contentsMargins(),
                    label->minimumSize(),
                    label->maximumSize(),
                    label->frameWidth(),
                    int(label->layoutDirection()),
                    label->logicalDpiY()};
}

/// QLabel's size of a text it sets out without a document on one line (plain, not empty, not wrapped,
/// not selectable, without frame or indent): the same for its hint and its minimum, where QLabel sets the
/// text out three times to find them, once here. None for any other label.
std::optional<QSize> oneLineSize(const QLabel* label) {
    const QString text = label->text();
    const bool plain = label->textFormat() == Qt::PlainText ||
                       (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(text));
    // Any interaction but a click on a link (which plain text has none of) may give the text a document.
    const bool interactive = (label->textInteractionFlags() & ~Qt::LinksAccessibleByMouse) != 0;
    // An empty label is not measured as a text.
    if (text.isEmpty() || !plain || interactive || label->wordWrap() || label->frameWidth() != 0 ||
        label->indent() > 0) {
        return std::nullopt;
    }
    // As QLabel asks: its alignment for the text's own direction, without centring (only the size
    // counts), tabs expanded, in a box as wide as QLabel's widest question.
    const int aligned = int(QStyle::visualAlignment(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight,
                                                    label->alignment()));
    const int flags = (aligned & ~(Qt::AlignVCenter | Qt::AlignHCenter)) | Qt::TextExpandTabs;
    const QMargins margins = label->contentsMargins();
    const int extra = 2 * label->margin();
    const QSize around(extra + margins.left() + margins.right(), extra + margins.top() + margins.bottom());
    const QRect box =
        QFontMetrics(label->font()).boundingRect(0, 0, 2000 - around.width(), 2000, flags, text);
    return (box.size() + around).expandedTo(label->minimumSize());
}

Answers& answersFor(Question question) {
    QHash<Question, Answers>& kept = answers();
    if (kept.size() >= questionsKept && !kept.contains(question)) {
        kept.clear();
    }
    return kept[std::move(question)];
}

} // namespace

MeasuredLabel::MeasuredLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

MeasuredLabel::MeasuredLabel(QWidget* parent) : QLabel(parent) {}

void MeasuredLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    // A selectable or rich text is set out in its document the first time it is painted after a
    // change, since the sizes above never ask QLabel; the document then asks for a repaint from inside
    // this paint, which Qt posts for later and which would paint the label (and all behind it) a
    // second time. What it asks for is what was just painted.
    if (textInteractionFlags() != Qt::NoTextInteraction || textFormat() != Qt::PlainText) {
        QCoreApplication::removePostedEvents(this, QEvent::UpdateLater);
    }
}

namespace {

/// The label's size hint (`asked` is Answers::hint) or minimum (Answers::minimum), kept for the run per
/// question; `measured` is QLabel's own answer, asked for only where the label is not plain on one line.
/// A one-line text's hint is its minimum too, so measuring one keeps both.
template <typename Measure>
QSize keptSize(const QLabel* label, std::optional<QSize> Answers::*asked, Measure measured) {
    std::optional<Question> question = questionOf(label);
    if (!question) {
        return measured();
    }
    if (const auto known = answers().constFind(*question); known != answers().cend() && (*known).*asked) {
        return *((*known).*asked);
    }
    const std::optional<QSize> oneLine = oneLineSize(label);
    const QSize size = oneLine ? *oneLine : measured();
    Answers& kept = answersFor(std::move(*question));
    kept.*asked = size;
    if (oneLine) {
        kept.hint = size;
        kept.minimum = size;
    }
    return size;
}

} // namespace

QSize MeasuredLabel::sizeHint() const {
    return keptSize(this, &Answers::hint, [this] { return QLabel::sizeHint(); });
}

QSize MeasuredLabel::minimumSizeHint() const {
    return keptSize(this, &Answers::minimum, [this] { return QLabel::minimumSizeHint(); });
}

int MeasuredLabel::heightForWidth(int width) const {
    std::optional<Question> question = questionOf(this);
    if (!question) {
        return QLabel::heightForWidth(width);
    }
    if (const auto known = answers().constFind(*question); known != answers().cend()) {
        for (const auto& [asked, height] : known->heights) {
            if (asked == width) {
                return height;
            }
        }
    }
    const int height = QLabel::heightForWidth(width);
    std::vector<std::pair<int, int>>& heights = answersFor(std::move(*question)).heights;
    if (heights.size() == widthsKept) {
        heights.erase(heights.begin());
    }
    heights.emplace_back(width, height);
    return height;
}

double MeasuredLabel::widestLine(const QString& text, const QFont& font) {
    using Question = std::pair<QString, QFont>;
    static QHash<Question, double> known;
    Question question{text, font};
    if (const auto found = known.constFind(question); found != known.cend()) {
        return *found;
    }
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString& line : text.split(u'\n')) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    if (known.size() >= questionsKept) {
        known.clear();
    }
    known.insert(std::move(question), widest);
    return widest;
}

double MeasuredLabel::advance(const QString& text, const QFont& font) {
    // The widest line of a text of one line is its advance.
    return text.contains(u'\n') ? QFontMetricsF(font).horizontalAdvance(text) : widestLine(text, font);
}

qsizetype MeasuredLabel::keptQuestions() {
    return answers().size();
}
