#pragma once

// The format bar over the blocks of an open note: paragraph style, bold, italic, underline,
// strikethrough, highlight, checklist, the three lists, quote, the two writing directions, alignment,
// the digits of numbered lists and the attach menu (photos and videos, any file, a voice recording).
// It keeps no state of its own: it shows the formatting controller's state at the caret and the
// recorder's, and calls their operations.
//
// No control takes the keyboard focus from a click, so a click never takes it from the text being
// formatted. From the keyboard, Alt+F10 in a text block brings the keys to the bar's first control, with
// a ring: the arrows (Home, End) walk the controls, Space or Enter presses a toggle or opens a menu
// (Down too), and Escape or Tab gives the keys back to the text, its caret and selection where they were;
// the commands act on that text meanwhile. While no text block has the focus, no menu of the bar is
// open and the keys are not in the bar, the bar is drawn faded (0.55) and says "Click in a paragraph
// first".

#include "MirvoApp/NoteEditor/NoteAttaching.h"
#include "MirvoApp/NoteEditor/RichTextController.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <vector>

class BlockTextView;
class QFileDialog;
class QGraphicsOpacityEffect;
class QMenu;

/// One toggle of the bar: the icon on a rounded square, filled with the page's colour (icon white)
/// while on, clear (icon in the text colour) while off.
class FormatToggle final : public QAbstractButton {
    Q_OBJECT

public:
    FormatToggle(QString symbol, const QColor& tint, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    bool isOn() const { return on_; }
    void setOn(bool on);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString symbol_;
    QColor tint_;
    bool on_ = false;
};

/// One menu of the bar: borderless, its icon and title, and a small chevron saying that it opens a menu.
class FormatMenuButton final : public QToolButton {
    Q_OBJECT

public:
    explicit FormatMenuButton(QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString symbol_;
};

class FormatBar final : public QWidget {
    Q_OBJECT

public:
    using AttachKind = NoteAttaching::Kind;

    FormatBar(RichTextController& format, NoteAttaching& attaching, const QColor& tint,
              QWidget* parent = nullptr);

    /// The files the attach dialog gives back, in its order; none when it was cancelled. By default
    /// a modal file dialog set up by `prepareDialog`; tests put their own choice here.
    std::function<QStringList(AttachKind)> chooseFiles;
    /// Several existing files, no folders; for photos and videos only images and movies are offered.
    static void prepareDialog(QFileDialog& dialog, AttachKind kind);
    /// The icon of the alignment menu: "text.alignleft", "text.alignright", "text.aligncenter",
    /// "text.justify", or "text.justify.left" for natural alignment.
    static QString alignmentSymbol(RichTextController::Alignment alignment);
    /// The English title of a paragraph style: "Title", "Heading", ...
    static QString title(RichTextController::Style style);

    /// Asks for files and attaches them.
    void attach(AttachKind kind);
    /// Shows the controller's and the recorder's state.
    void refresh();

    /// 1 while a text block has the focus, a menu of the bar is open or the keys are in the bar, else 0.55.
    double opacity() const;
    /// Brings the keys to the first control, to go back to the text on Escape.
    void takeKeys();
    /// A menu of the page that acts on the text (the paste menu) keeps the bar opaque while it is
    /// open, as the bar's own do.
    void keepOpaqueWhileOpen(QMenu* menu);

    // The parts, in bar order (menus by their button).
    FormatMenuButton* styleButton() const { return style_; }
    FormatMenuButton* highlightButton() const { return highlight_; }
    FormatMenuButton* alignButton() const { return align_; }
    FormatMenuButton* digitsButton() const { return digits_; }
    FormatMenuButton* attachButton() const { return attach_; }
    /// The toggles by their object names: "bold", "italic", "underline", "strikethrough",
    /// "checklist", "bulleted", "dashed", "numbered", "quote", "rightToLeft", "leftToRight".
    FormatToggle* toggle(const QString& name) const;
    const std::vector<FormatToggle*>& toggles() const { return toggles_; }
    /// The twenty controls in order, dividers included.
    const std::vector<QWidget*>& controls() const { return controls_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The keys go back to the text they came from, its caret where it was.
    void giveKeysBack();
    /// A control of the bar holds the keys.
    bool holdsKeys() const;
    // The bar's groups, each made by the constructor in the bar's order.
    /// The paragraph style menu.
    void addStyles();
    /// Bold, italic, underline, strikethrough and the highlight menu.
    void addCharacterLooks();
    /// The checklist, the three lists and the quote.
    void addLineKinds();
    /// The two directions, the alignment menu and the list digits menu.
    void addDirectionAndAlignment();
    /// The menu that attaches a photo or a file and starts or stops a recording.
    void addAttachments();
    FormatToggle* addToggle(const char* name, const QString& symbol, const char* help,
                            std::function<void()> action);
    FormatMenuButton* addMenu(const char* name, const char* help);
    void addDivider();
    void refreshIcons();
    void chooseDigits(ListMarker::Digits digits);

    RichTextController& format_;
    NoteAttaching& attaching_;
    QColor tint_;
    QWidget* row_;
    QGraphicsOpacityEffect* fade_;
    std::vector<QWidget*> controls_;
    std::vector<FormatToggle*> toggles_;
    /// The controls the keys walk, in bar order.
    std::vector<QAbstractButton*> keyed_;
    QPointer<BlockTextView> keysFrom_;
    FormatMenuButton* style_ = nullptr;
    FormatMenuButton* highlight_ = nullptr;
    FormatMenuButton* align_ = nullptr;
    FormatMenuButton* digits_ = nullptr;
    FormatMenuButton* attach_ = nullptr;
    std::vector<QAction*> styleItems_;
    std::vector<QAction*> digitItems_;
    QAction* recordItem_ = nullptr;
    int openMenus_ = 0;
};
