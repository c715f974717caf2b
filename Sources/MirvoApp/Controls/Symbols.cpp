/*
 * Turns symbol names into coloured pictures drawn from SVG resources. A name is looked up in a
 * fixed table, the file's text is read and given the colour, and the parsed result is painted into
 * a square box, mirrored for some names in right-to-left reading. paint() does that work; pixmap()
 * puts a cache of finished pictures in front of it, and icon() collects pixmaps for two screen
 * densities. SymbolView paints directly through paint() and takes its size from the zoom. The text
 * cache is shared between threads, while parsed renderers are kept per thread.
 */
#include "MirvoApp/Controls/Symbols.h"

#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

// Both strings are read as Latin-1 by files(), so they must stay within that character set.
struct Entry {
    const char* name;
    const char* file; // below ":/icons/", without ".svg"
};

// Every symbol name the pages use, in name order. Several names may share one picture.
constexpr Entry table[] = {
    {"angle", "tabler/angle"},
    {"arrow.2.squarepath", "bootstrap/arrow-repeat"},
    {"arrow.clockwise", "bootstrap/arrow-clockwise"},
    {"arrow.left.arrow.right", "bootstrap/arrow-left-right"},
    {"arrow.left.arrow.right.circle.fill", "bootstrap/arrow-left-right"},
    {"arrow.left.arrow.right.square.fill", "bootstrap/arrow-left-right"},
    {"arrow.triangle.branch", "bootstrap/signpost-split"},
    {"arrow.up.arrow.down", "bootstrap/arrow-down-up"},
    {"arrow.up.forward.circle.fill", "bootstrap/arrow-up-right-circle-fill"},
    {"arrow.uturn.backward", "bootstrap/arrow-return-left"},
    {"arrow.uturn.forward", "bootstrap/arrow-return-right"},
    {"banknote.fill", "bootstrap/cash"},
    {"barometer", "tabler/gauge"},
    {"bell.fill", "bootstrap/bell-fill"},
    {"bold", "bootstrap/type-bold"},
    {"bolt.fill", "bootstrap/lightning-fill"},
    {"briefcase.fill", "bootstrap/briefcase-fill"},
    {"building.columns.fill", "bootstrap/bank2"},
    {"calendar", "bootstrap/calendar3"},
    {"calendar.badge.checkmark", "bootstrap/calendar-check"},
    {"calendar.badge.clock", "bootstrap/calendar-range"},
    {"calendar.day.timeline.left", "bootstrap/calendar-day"},
    {"cart.fill", "bootstrap/cart-fill"},
    {"character.book.closed", "bootstrap/book"},
    {"character.bubble.fill", "bootstrap/translate"},
    {"chart.line.uptrend.xyaxis", "bootstrap/graph-up-arrow"},
    {"chart.pie.fill", "bootstrap/pie-chart-fill"},
    {"checklist", "bootstrap/list-check"},
    {"checkmark", "bootstrap/check-lg"},
    {"checkmark.circle.fill", "bootstrap/check-circle-fill"},
    {"checkmark.square", "bootstrap/check-square"},
    {"chevron.backward", "bootstrap/chevron-left"},
    {"chevron.down", "bootstrap/chevron-down"},
    {"chevron.forward", "bootstrap/chevron-right"},
    {"chevron.up", "bootstrap/chevron-up"},
    {"circle.dashed", "tabler/circle-dashed"},
    {"clock.arrow.circlepath", "bootstrap/clock-history"},
    {"clock.badge.exclamationmark", "bootstrap/alarm"},
    {"clock.fill", "bootstrap/clock-fill"},
    {"cube.fill", "bootstrap/box-fill"},
    {"doc.on.clipboard", "bootstrap/clipboard"},
    {"doc.on.doc", "bootstrap/copy"},
    {"doc.richtext", "bootstrap/file-richtext"},
    {"equal.circle.fill", "own/equal-circle-fill"},
    {"equal.square.fill", "own/equal-square-fill"},
    {"exclamationmark.circle.fill", "bootstrap/exclamation-circle-fill"},
    {"exclamationmark.triangle", "bootstrap/exclamation-triangle"},
    {"exclamationmark.triangle.fill", "bootstrap/exclamation-triangle-fill"},
    {"externaldrive.fill", "bootstrap/hdd-fill"},
    {"flag.checkered", "bootstrap/flag"},
    {"flag.fill", "bootstrap/flag-fill"},
    {"gearshape.fill", "bootstrap/gear-fill"},
    {"globe", "bootstrap/globe"},
    {"hand.tap.fill", "bootstrap/hand-index-thumb-fill"},
    {"heart.fill", "bootstrap/heart-fill"},
    {"highlighter", "bootstrap/highlighter"},
    {"hourglass", "bootstrap/hourglass-split"},
    {"info.circle.fill", "bootstrap/info-circle-fill"},
    {"italic", "bootstrap/type-italic"},
    {"lightbulb.fill", "bootstrap/lightbulb-fill"},
    {"link", "bootstrap/link-45deg"},
    {"list.bullet", "bootstrap/list-ul"},
    {"list.bullet.rectangle.fill", "bootstrap/card-list"},
    {"list.dash", "bootstrap/list"},
    {"list.number", "bootstrap/list-ol"},
    {"magnifyingglass", "bootstrap/search"},
    {"minus.circle", "bootstrap/dash-circle"},
    {"minus.circle.fill", "bootstrap/dash-circle-fill"},
    {"moon.stars.fill", "bootstrap/moon-stars-fill"},
    {"note.text", "bootstrap/journal-text"},
    {"number", "bootstrap/hash"},
    {"number.square.fill", "bootstrap/hash"},
    {"paintpalette", "bootstrap/palette"},
    {"paperclip", "bootstrap/paperclip"},
    {"party.popper.fill", "tabler/confetti-filled"},
    {"percent", "bootstrap/percent"},
    {"person.2.fill", "bootstrap/people-fill"},
    {"person.crop.rectangle", "bootstrap/person-vcard"},
    {"phone.fill", "bootstrap/telephone-fill"},
    {"photo", "bootstrap/image"},
    {"pin", "bootstrap/pin"},
    {"pin.fill", "bootstrap/pin-fill"},
    {"play.fill", "bootstrap/play-fill"},
    {"plus", "bootstrap/plus-lg"},
    {"plus.circle", "bootstrap/plus-circle"},
    {"plus.circle.fill", "bootstrap/plus-circle-fill"},
    {"plusminus.circle.fill", "bootstrap/plus-slash-minus"},
    {"qrcode", "bootstrap/qr-code"},
    {"qrcode.viewfinder", "bootstrap/qr-code-scan"},
    {"questionmark.square.fill", "bootstrap/question-square-fill"},
    {"rectangle.split.3x1", "bootstrap/layout-three-columns"},
    {"ruler.fill", "bootstrap/rulers"},
    {"scalemass.fill", "tabler/scale-filled"},
    {"slider.horizontal.3", "bootstrap/sliders"},
    {"speaker.wave.2", "bootstrap/volume-up"},
    {"speedometer", "bootstrap/speedometer2"},
    {"square", "bootstrap/square"},
    {"square.and.pencil", "bootstrap/pencil-square"},
    {"square.dashed", "tabler/square-dashed"},
    {"square.grid.2x2.fill", "bootstrap/grid-fill"},
    {"square.grid.3x3", "bootstrap/grid-3x3"},
    {"square.on.circle", "bootstrap/circle-square"},
    {"stop.circle.fill", "bootstrap/stop-circle-fill"},
    {"stop.fill", "bootstrap/stop-fill"},
    {"stopwatch", "bootstrap/stopwatch"},
    {"stopwatch.fill", "bootstrap/stopwatch-fill"},
    {"strikethrough", "bootstrap/type-strikethrough"},
    {"sum", "tabler/sum"},
    {"tablecells", "bootstrap/table"},
    {"tablecells.badge.ellipsis", "bootstrap/table"},
    {"tag.fill", "bootstrap/tag-fill"},
    {"target", "bootstrap/bullseye"},
    {"text.aligncenter", "bootstrap/text-center"},
    {"text.alignleft", "bootstrap/text-left"},
    {"text.alignright", "bootstrap/text-right"},
    {"text.bubble", "bootstrap/chat-left-text"},
    {"text.justify", "bootstrap/justify"},
    {"text.justify.left", "bootstrap/justify-left"},
    {"text.quote", "bootstrap/quote"},
    {"textformat.123", "bootstrap/123"},
    {"textformat.size", "bootstrap/fonts"},
    {"thermometer.medium", "bootstrap/thermometer-half"},
    // A timer rings at its end: the alarm clock, told apart from the stopwatch beside it.
    {"timer", "bootstrap/alarm"},
    {"trash", "bootstrap/trash"},
    {"tray.and.arrow.down", "bootstrap/download"},
    {"underline", "bootstrap/type-underline"},
    {"wand.and.stars", "bootstrap/magic"},
    {"wifi", "bootstrap/wifi"},
    {"xmark", "bootstrap/x-lg"},
    {"xmark.circle", "bootstrap/x-circle"},
    {"xmark.circle.fill", "bootstrap/x-circle-fill"},
};

// Built on first use; C++ makes that initialisation thread-safe, and the map is not changed
// afterwards, so threads read it without a lock. "bold" becomes ":/icons/bootstrap/type-bold.svg".
// Were a name listed twice, the later entry would win.
const QHash<QString, QString>& files() {
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        for (const Entry& entry : table) {
            m.insert(QString::fromLatin1(entry.name),
                     QStringLiteral(":/icons/") + QString::fromLatin1(entry.file) + QStringLiteral(".svg"));
        }
        return m;
    }();
    return map;
}

/// The SVG text of a file, read once. The sidebar's tiles are drawn on another thread at start-up,
/// so the cache is shared under a lock.
QByteArray svgText(const QString& path) {
    static std::mutex lock;
    static QHash<QString, QByteArray> cache;
    // Held through the file read as well, so two threads asking for the same path do not both read
    // it. The returned copy is made before the lock is released.
    std::lock_guard guard(lock);
    auto found = cache.find(path);
    if (found == cache.end()) {
        QFile file(path);
        QByteArray text;
        if (file.open(QIODevice::ReadOnly)) {
            text = file.readAll();
        }
        // A file that could not be opened is remembered as an empty text and not tried again;
        // paint() then draws nothing for it.
        found = cache.insert(path, text);
    }
    return *found;
}

/// The symbol read for drawing in one colour, kept for the run: a page draws the same few symbols again
/// at every opening (each copy mark, card and chip), and reading the file's text into a picture is most
/// of what drawing one costs. Each thread keeps its own, as a renderer belongs to the thread that made
/// it; past a bound the kept ones start again rather than grow without end.
QSvgRenderer* renderer(const QByteArray& coloured) {
    // The key is the text after colouring, so one symbol in two colours takes two places of the
    // 256.
    constexpr qsizetype kept = 256;
    thread_local std::unordered_map<QByteArray, std::unique_ptr<QSvgRenderer>> read;
    if (const auto found = read.find(coloured); found != read.end()) {
        return found->second.get();
    }
    if (qsizetype(read.size()) >= kept) {
        // This destroys every renderer handed out earlier on this thread. Callers must use the
        // pointer at once and not keep it across another call; paint() does so.
        read.clear();
    }
    auto made = std::make_unique<QSvgRenderer>(coloured);
    // A text that does not parse is not kept, so it is parsed again at the next request.
    if (!made->isValid()) {
        return nullptr;
    }
    return read.emplace(coloured, std::move(made)).first->second.get();
}

} // namespace

namespace Symbols {

// Empty for a name missing from the table. It does not check that the file exists.
std::optional<QString> resource(const QString& name) {
    if (auto found = files().constFind(name); found != files().constEnd()) {
        return *found;
    }
    return std::nullopt;
}

// Matches parts of names, so "chevron.backward" and "arrow.up.forward.circle.fill" are mirrored,
// while "arrow.left.arrow.right" and "text.alignleft" keep their sides. A new name containing
// either word is mirrored without further change.
bool followsReadingDirection(const QString& name) {
    return name.contains(QLatin1String("backward")) || name.contains(QLatin1String("forward")) ||
           name == QLatin1String("list.bullet") || name == QLatin1String("list.dash");
}

// Draws nothing, and reports nothing, when the name is unknown, the colour invalid, or the file
// unreadable or not valid SVG.
void paint(QPainter& painter, const QRectF& box, const QString& name, const QColor& color,
           Qt::LayoutDirection direction) {
    const auto path = resource(name);
    if (!path || !color.isValid()) {
        return;
    }
    // A copy of the cached text: replacing the colour below detaches it, so the cache keeps the
    // uncoloured original for other colours.
    QByteArray coloured = svgText(*path);
    if (coloured.isEmpty()) {
        return;
    }
    // The files paint with currentColor; the colour goes in as #rrggbb and the opacity through the
    // painter, as SVG 1.1 (all QtSvg reads) has no colours with alpha.
    coloured.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer* const svg = renderer(coloured);
    if (svg == nullptr) {
        return;
    }
    // The longer side of the picture is fitted to the shorter side of the box, keeping
    // proportions. In a box of 20 by 16, a picture of 24 by 12 is scaled by 16 / 24 to about 16 by
    // 10.7 and centred.
    const double side = std::min(box.width(), box.height());
    QSizeF size = svg->defaultSize();
    // Without a usable size of its own the picture is treated as a square, which also avoids
    // dividing by zero below.
    if (size.isEmpty()) {
        size = QSizeF(side, side);
    }
    const double scale = side / std::max(size.width(), size.height());
    QRectF target(0, 0, size.width() * scale, size.height() * scale);
    target.moveCenter(box.center());

    painter.save();
    // Multiplied with the opacity already set: a half-transparent colour on a painter at 0.5 draws
    // at 0.25. The save and restore around this leave the caller's painter as it was.
    painter.setOpacity(painter.opacity() * color.alphaF());
    painter.setRenderHint(QPainter::Antialiasing);
    if (direction == Qt::RightToLeft && followsReadingDirection(name)) {
        // Mirrors about the picture's own centre, so it stays in place: with the centre at 8, a
        // point at 3 lands at 13.
        painter.translate(target.center());
        painter.scale(-1, 1);
        painter.translate(-target.center());
    }
    svg->render(&painter, target);
    painter.restore();
}

// `side` is in logical units. The cache key holds the name, the colour with its alpha, the side,
// the pixel ratio and the direction; anything new that alters the drawing must join it, or a stale
// picture is returned. QPixmapCache belongs to the main thread, so this function does too, unlike
// the two caches above.
QPixmap pixmap(const QString& name, const QColor& color, double side, double devicePixelRatio,
               Qt::LayoutDirection direction) {
    if (!resource(name) || side <= 0) {
        return {};
    }
    // A page draws the same few symbols on many buttons (a long table has several per row), and
    // drawing the vector symbol is what costs.
    const QString key = QStringLiteral("mirvo-symbol:%1:%2:%3:%4:%5")
                            .arg(name)
                            .arg(color.rgba64().operator quint64(), 0, 16)
                            .arg(side)
                            .arg(devicePixelRatio)
                            .arg(int(direction));
    QPixmap image;
    // The cache may drop entries to stay within its limit, so a miss is normal and leads to a new
    // drawing.
    if (QPixmapCache::find(key, &image)) {
        return image;
    }
    // Rounded up so no part is cut: 15 units at a ratio of 1.25 make 18.75, so 19 pixels. A tiny
    // side still gets one pixel.
    const int pixels = std::max(1, int(std::ceil(side * devicePixelRatio)));
    image = QPixmap(pixels, pixels);
    image.fill(Qt::transparent);
    // Set before painting, so that the painter works in logical units and the box of `side` fills
    // the picture.
    image.setDevicePixelRatio(devicePixelRatio);
    {
        // The inner scope ends the painter before the pixmap is shared with the cache.
        QPainter painter(&image);
        paint(painter, QRectF(0, 0, side, side), name, color, direction);
    }
    QPixmapCache::insert(key, image);
    return image;
}

// A side of 15 gives pictures of 15 and 30 pixels, and QIcon picks the one that suits the screen.
// If either cannot be made, the icon is empty.
QIcon icon(const QString& name, const QColor& color, double side, Qt::LayoutDirection direction) {
    QIcon result;
    for (double ratio : {1.0, 2.0}) {
        const QPixmap image = pixmap(name, color, side, ratio, direction);
        if (image.isNull()) {
            return {};
        }
        result.addPixmap(image);
    }
    return result;
}

} // namespace Symbols

// The fixed policy keeps layouts at sizeHint(). Mouse events pass through to the widget behind, so
// a symbol laid over something clickable does not catch its clicks.
SymbolView::SymbolView(QString name, double points, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), points_(points) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// All symbols take the same square, so a new name needs a repaint but no new layout.
void SymbolView::setName(const QString& name) {
    if (name != name_) {
        name_ = name;
        update();
    }
}

// An invalid colour is allowed and returns the view to the secondary text colour, as color()
// decides.
void SymbolView::setColor(const QColor& color) {
    color_ = color;
    update();
}

// Worked out at each paint instead of stored, so a repaint after a change between light and dark
// picks up the right default.
QColor SymbolView::color() const {
    const QColor base = color_.isValid() ? color_ : Theme::secondaryText(Theme::isDark(this));
    return Theme::withOpacity(base, opacity_);
}

void SymbolView::setOpacity(double opacity) {
    opacity_ = opacity;
    update();
}

// Margins are added outside the square, which lets SymbolLine push a symbol down to its first text
// line: a side of 12 with a top margin of 3 asks for 12 by 15.
QSize SymbolView::sizeHint() const {
    const int side = Zoom::scaled(points_, this);
    const QMargins margins = contentsMargins();
    return {side + margins.left() + margins.right(), side + margins.top() + margins.bottom()};
}

// Uses the unrounded side, where sizeHint() works in whole pixels, and centres it within the
// margins, so a top margin moves the symbol down.
void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double side = points_ * Zoom::of(this);
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(contentsRect()).center());
    Symbols::paint(painter, box, name_, color(), layoutDirection());
}

bool SymbolView::event(QEvent* event) {
    // The size hint depends on the zoom, so the layout is told to ask for it again.
    if (event->type() == Zoom::changeEvent()) {
        updateGeometry();
    }
    return QWidget::event(event);
}
