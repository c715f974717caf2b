#pragma once

// The QR page: the kind tabs, the fields of the chosen kind, the code with its copy and save buttons,
// and the design grid. The thumbnails are drawn one per turn of the event loop, so the page shows at
// once and the grid fills in without holding the window; only the tiles on screen are drawn (the others
// as they come into view), and while the code's text changes they wait until typing pauses, so a key
// never waits for them.

#include "MirvoApp/Controls/ModulePage.h"
#include "MirvoApp/Views/QR/QRModel.h"

#include <QTimer>

#include <functional>
#include <vector>

struct PageContext;
class PillTabs;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRPreview;
class QRTile;

class QRView final : public ModulePage {
    Q_OBJECT

public:
    /// In a demo launch the page opens on the sample contact card each time it comes on screen.
    explicit QRView(const PageContext& context, QWidget* parent = nullptr);

    QRModel& model() const { return *model_; }
    PillTabs* tabs() const { return tabs_; }
    QPlainTextEdit* textEditor() const { return text_; }
    /// The single-line fields by their English label ("Phone number", "Network name", "First name", ...).
    QLineEdit* field(const QString& label) const;
    QRPreview* preview() const { return preview_; }
    QPushButton* copyButton() const { return copy_; }
    /// "png", "svg" or "pdf".
    QPushButton* saveButton(const QString& extension) const;
    QLabel* savedNote() const { return savedNote_; }
    /// "Not saved." with the reason, after a save that failed.
    QLabel* failedNote() const { return failedNote_; }
    QLabel* emptyNote() const { return emptyNote_; }
    const std::vector<QRTile*>& tiles() const { return tiles_; }
    /// Whether every tile on screen has been given the picture of the code's text (or found it has none).
    bool thumbnailsDone() const;
    /// How long the thumbnails of a changed text wait for the next key.
    static constexpr int typingPauseMs = 300;

    /// Asks where to save (the file dialog); tests answer it themselves. An empty answer cancels.
    std::function<QString(const QString& proposed, const QString& filter)> askPath;

private:
    void refresh() override;
    void appear() override;
    QWidget* textForm();
    QWidget* phoneForm();
    QWidget* wifiForm();
    QWidget* contactForm();
    /// A captioned one-line box tied to the field `access` reaches (Bind::field).
    template <class Access> QWidget* labelled(const QString& label, double width, Access access);
    void saveAs(const QString& extension);
    /// Starts drawing the thumbnails of tiles on screen that lack the text's picture, unless typing
    /// has not paused yet.
    void wantThumbnails();
    void drawNextThumbnail();
    /// Gives `tile` the picture of the text now.
    void drawThumbnail(std::size_t tile);
    bool needsThumbnail(std::size_t tile) const;
    std::vector<QWidget*> tileWidgets() const;

    QRModel* model_;
    bool demo_;
    QColor tint_;
    PillTabs* tabs_;
    std::vector<QWidget*> forms_;
    QPlainTextEdit* text_ = nullptr;
    QComboBox* security_ = nullptr;
    std::vector<std::pair<QString, QLineEdit*>> fields_;
    QWidget* code_ = nullptr;
    QRPreview* preview_ = nullptr;
    QPushButton* copy_ = nullptr;
    std::vector<std::pair<QString, QPushButton*>> saves_;
    QLabel* savedNote_ = nullptr;
    QLabel* failedNote_ = nullptr;
    QLabel* emptyNote_ = nullptr;
    std::vector<QRTile*> tiles_;
    /// The text each tile's thumbnail was drawn for.
    std::vector<QString> thumbFor_;
    QString thumbText_;
    QTimer thumbTimer_;
    QTimer typingPause_;
};

/// The picture shown 240 points wide, rounded and outlined.
class QRPreview final : public QWidget {
    Q_OBJECT

public:
    explicit QRPreview(QWidget* parent = nullptr);
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

/// A design tile: its thumbnail (when there is one) over its name, marked when chosen. The tiles are one
/// stop of the Tab key: the arrows move between them, Space or Enter choose the focused one.
class QRTile final : public QWidget {
    Q_OBJECT

public:
    QRTile(QString id, QString name, QWidget* parent = nullptr);
    const QString& id() const { return id_; }
    void setThumbnail(const QImage& image);
    const QImage& thumbnail() const { return thumbnail_; }
    void setChosen(bool chosen);
    bool chosen() const { return chosen_; }
    QSize sizeHint() const override;

signals:
    void clicked();
    /// The tile was painted: it is on screen.
    void painted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString id_;
    QString name_;
    QImage thumbnail_;
    bool chosen_ = false;
};
