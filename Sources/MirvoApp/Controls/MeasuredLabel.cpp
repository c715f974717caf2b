#include "MirvoApp/Controls/MeasuredLabel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QMargins>
#include <QMovie>
#include <QPicture>
#include <QPixmap>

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
    bool interactive = false;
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
                    label->textInteractionFlags() != Qt::NoTextInteraction,
                    label->indent(),
                    label->margin(),
                    label->contentsMargins(),
                    label->minimumSize(),
                    label->maximumSize(),
                    label->frameWidth(),
                    int(label->layoutDirection()),
                    label->logicalDpiY()};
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

QSize MeasuredLabel::sizeHint() const {
    std::optional<Question> question = questionOf(this);
    if (!question) {
        return QLabel::sizeHint();
    }
    if (const auto known = answers().constFind(*question); known != answers().cend() && known->hint) {
        return *known->hint;
    }
    const QSize size = QLabel::sizeHint();
    answersFor(std::move(*question)).hint = size;
    return size;
}

QSize MeasuredLabel::minimumSizeHint() const {
    std::optional<Question> question = questionOf(this);
    if (!question) {
        return QLabel::minimumSizeHint();
    }
    if (const auto known = answers().constFind(*question); known != answers().cend() && known->minimum) {
        return *known->minimum;
    }
    const QSize size = QLabel::minimumSizeHint();
    answersFor(std::move(*question)).minimum = size;
    return size;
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
