#pragma once

// The frame of every native module page: the page background, vertical scrolling, a header with the
// module's glyph, title and subtitle, 22 points of padding, and the zoom of wide windows. The header
// scrolls and zooms with the content.
//
// Zoom: with W the width of the chrome, zoom = Zoom::factor(W) (1 up to 1240 points, at most 2.5).
// The page inside is laid out as if it were W / zoom wide and drawn W wide, by scaling every size
// registered through Zoom (see Zoom.h); the scrollable height is the enlarged page's.
//
//     auto* chrome = new PageChrome(Module::percent);
//     QVBoxLayout* cards = chrome->contentLayout();
//     cards->addWidget(new Card(QStringLiteral("Result")));

#include "MirvoApp/Base/Module.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class ModuleGlyph;

class PageChrome : public QWidget {
    Q_OBJECT

public:
    /// English title and subtitle (shown through Loc::t), the header glyph's symbol and tint.
    PageChrome(QString title, QString subtitle, QString systemImage, const QColor& tint,
               QWidget* parent = nullptr);
    /// The module's title, subtitle, icon and tint.
    explicit PageChrome(Module module, QWidget* parent = nullptr);

    /// Puts the page's own content under the header, replacing (and deleting) the previous content.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    /// A vertical layout (no margins, 18 points between items) inside a fresh content widget.
    QVBoxLayout* contentLayout();

    /// The current zoom factor.
    double zoom() const { return zoom_; }
    /// The width the page is laid out for: max(W / zoom, 1).
    double layoutWidth() const;
    /// The widget whose zoom the whole page follows (the scroll area's content).
    QWidget* page() const { return page_; }
    QScrollArea* scrollArea() const { return scroll_; }
    ModuleGlyph* glyph() const { return glyph_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateZoom();

    QScrollArea* scroll_;
    QWidget* page_;
    QVBoxLayout* stack_;
    ModuleGlyph* glyph_;
    QLabel* title_;
    QLabel* subtitle_;
    QWidget* content_ = nullptr;
    double zoom_ = 1.0;
};
