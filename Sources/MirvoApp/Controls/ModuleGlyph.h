#pragma once

// A module's symbol on a rounded tile of its tint: a gradient from the tint to the tint at 72 %
// opacity, from the top-leading to the bottom-trailing corner, corner radius 0.28 × size, the symbol
// white at half the size. Exactly size × size points (at the page's zoom).

#include "MirvoApp/Base/Module.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

class ModuleGlyph : public QWidget {
    Q_OBJECT

public:
    ModuleGlyph(QString systemImage, const QColor& tint, double size, QWidget* parent = nullptr);
    /// The module's icon and tint.
    ModuleGlyph(Module module, double size, QWidget* parent = nullptr);

    const QString& systemImage() const { return systemImage_; }
    const QColor& tint() const { return tint_; }
    double size() const { return size_; }
    void setModule(Module module);
    void setSymbol(const QString& systemImage, const QColor& tint);

    /// The tile of `module`, `side` points square, drawn at `scale` device pixels per point. Safe on
    /// any thread: the sidebar's tiles are drawn beside the main thread while the window is built.
    static QImage tile(Module module, int side, double scale, Qt::LayoutDirection direction);
    /// Draws a tile of `systemImage` on `tint` filling `tile`, as the widget draws itself (for rows that
    /// are drawn without a widget each).
    static void paintTile(QPainter& painter, const QRectF& tile, const QString& systemImage,
                          const QColor& tint, Qt::LayoutDirection direction);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString systemImage_;
    QColor tint_;
    double size_;
};
