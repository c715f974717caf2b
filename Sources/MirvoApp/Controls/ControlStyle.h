#pragma once

// The look of Qt's standard controls in the family of the program's own: push buttons and combo boxes
// as rounded bezels like the search box and the pills, check boxes and radio buttons filled with the
// accent colour when on, spin boxes and line edits with rounded frames, and slim scroll bars over a
// clear track, as the sidebar has. Everything else is Fusion's. It follows the light or dark
// appearance of each widget's palette.

#include <QPointer>
#include <QProxyStyle>

class QApplication;

class ControlStyle final : public QProxyStyle {
public:
    /// Over Fusion, so the program looks the same on every desktop.
    ControlStyle();

    /// Makes the style the application's (the application takes ownership).
    static void install();

    /// The property that marks a push button filled with its palette's button colour (PageParts::fill):
    /// its face carries no border, and its text and symbol take the palette's button-text colour.
    static constexpr const char* filledProperty = "mirvoFilled";

    /// Watches the application's mouse presses: a click ends the keyboard's focus cues in its window,
    /// so the focus ring shows only while the keyboard moves the focus.
    void polish(QApplication* application) override;
    void unpolish(QApplication* application) override;
    /// A combo box leaves the mouse wheel to the page around it.
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    QPointer<QObject> focusCues_;
    QPointer<QObject> wheelToPage_;
};
