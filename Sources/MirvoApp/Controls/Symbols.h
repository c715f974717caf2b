#pragma once

// The pictures the pages name by symbol ("doc.on.doc", "checkmark", "lightbulb.fill", a module's
// icon, ...). One table maps every name the program uses to a bundled SVG file under Resources/icons;
// a name the table does not hold draws nothing. A symbol "in the system font at N points" is drawn in
// a square of N points.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace Symbols {

/// The resource path of the picture for `name`; none for a name without one.
std::optional<QString> resource(const QString& name);
/// Whether the symbol points along the reading direction ("chevron.forward", "arrow.uturn.backward"),
/// so that a right-to-left interface shows it mirrored.
bool followsReadingDirection(const QString& name);

/// Draws `name` in `color` filling `box` (kept square, centred). Draws nothing for an unknown name.
void paint(QPainter& painter, const QRectF& box, const QString& name, const QColor& color,
           Qt::LayoutDirection direction = Qt::LeftToRight);
/// The symbol as a pixmap `side` logical pixels square at a device pixel ratio; null when unknown.
QPixmap pixmap(const QString& name, const QColor& color, double side, double devicePixelRatio = 1.0,
               Qt::LayoutDirection direction = Qt::LeftToRight);
/// An icon for buttons, drawn in `color`; null when the name is unknown.
QIcon icon(const QString& name, const QColor& color, double side,
           Qt::LayoutDirection direction = Qt::LeftToRight);

} // namespace Symbols

/// A symbol as a widget: a square of `points` (at the page's zoom), in a fixed colour or, without
/// one, in the secondary text colour of the widget's appearance.
class SymbolView : public QWidget {
    Q_OBJECT

public:
    explicit SymbolView(QString name = {}, double points = 12, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    void setName(const QString& name);
    /// A fixed colour; an invalid colour returns to the secondary text colour.
    void setColor(const QColor& color);
    QColor color() const;
    /// Opacity applied on top of the colour.
    void setOpacity(double opacity);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString name_;
    double points_;
    QColor color_;
    double opacity_ = 1.0;
};
