#pragma once

// The QR page's state and rules: what the code carries (a link, text, a Wi-Fi network, a telephone
// number or a contact card: QRInputs), the one text it encodes (the payload), the chosen design (kept in the
// user defaults under "qr.design"), and the picture's files and copies. Everything is made on this machine.
// The Wi-Fi password stays in this object only: it is never stored, traced or logged.
//
// The pictures come from the QR library (Views/QR/QRLoader), opened on another thread by the first model
// that needs it, after the window's first picture (Base/FirstPicture), so that a QR page restored at
// start-up shows its first frame without waiting for Cairo; the code appears when the library is open.
// Without the library no code can be made, and the page says what it says for a text that cannot be encoded.

#include "MirvoApp/Base/EditInputs.h"
#include "MirvoCore/QR/QRDesign.h"
#include "MirvoCore/QR/QRLibrary.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

class QMimeData;

struct ContactCard {
    QString first, last, company, title, mobile, work, email, website, street, city, country;

    /// The vCard 3.0 text (CRLF between lines, none after the last), or empty when nothing
    /// identifies the contact (no name, company, mobile number or e-mail address).
    QString vCard() const;
    friend bool operator==(const ContactCard&, const ContactCard&) = default;
};

/// What a code carries.
enum class QRKind { text, link, wifi, phone, contact };

/// What the person set on the page; a new page starts on a link to QRModel::sampleLink.
struct QRInputs {
    QRKind kind = QRKind::link;
    /// The link, the text, or the telephone number as typed.
    QString text;
    QString ssid;
    QString password;
    /// "WPA", "WEP" or "None".
    QString security = QStringLiteral("WPA");
    ContactCard card;

    friend bool operator==(const QRInputs&, const QRInputs&) = default;
};

class QRModel final : public QObject {
    Q_OBJECT

public:
    using Kind = QRKind;
    static std::string_view rawValue(Kind kind);
    static std::optional<Kind> kindFromRaw(std::string_view raw);
    /// The order of the tab strip: Link, Text, Wi-Fi, Phone, Contact.
    static const std::array<Kind, 5>& tabOrder();

    /// The text a new page starts with, also drawn by the thumbnails while there is no payload.
    static constexpr std::string_view sampleLink = "https://example.com";
    static constexpr std::string_view designKey = "qr.design";
    /// The thumbnail cache is emptied whole above this many entries: every design for the text shown and
    /// the one before it, about 12 MB of pictures.
    static constexpr int thumbnailLimit = 60;

    /// Doubles backslashes, then puts one before ; , : and ".
    static QString wifiEscaped(const QString& text);
    /// The numeric characters (of any script) and "+" of `text`, in order.
    static QString dialling(const QString& text);

    explicit QRModel(QObject* parent = nullptr);
    ~QRModel() override;

    const QRInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(QRInputs&)` and, when anything changed, draws the code again
    /// and tells the page. Another kind chosen after the page appeared empties the text for Phone and
    /// Text and puts "https://" into an empty text for Link; every other field stays.
    template <class Change> void edit(Change&& change) {
        editInputsThen(inputs_, std::forward<Change>(change),
                       [this](const QRInputs& before) { edited(before); });
    }
    /// The page came on screen; with `demo`, it shows the sample contact card.
    void appear(bool demo);

    /// The stored design id (which may name no design).
    QString designID() const;
    /// Stores the id and hides the "Saved" note.
    void setDesignID(const QString& id);
    /// The design drawn: the stored one, else the first ("classic").
    const QRDesign& design() const;

    /// What the code encodes; empty for no code.
    QString payload() const;
    /// The picture of the payload in the design; none without a payload, for one too long to encode,
    /// while the QR library is opened, and without the library.
    const std::optional<QRArt>& art() const { return art_; }
    /// The QR library is being opened for this model's first picture: there is no picture yet, and
    /// none may be missing for good either.
    bool opening() const { return opening_; }
    /// The preview: the picture at 600 pixels; null without a picture.
    const QImage& preview() const { return preview_; }

    /// The extension of the last file saved; empty hides the "Saved" note.
    const QString& saved() const { return saved_; }
    /// Why the last save failed, in English (to be translated where shown); empty when it did not.
    const QString& saveFailure() const { return saveFailure_; }
    /// The file's bytes for "png" (1024 px), "svg" or "pdf" (200 pt); none without a picture.
    std::optional<QByteArray> fileData(const QString& extension) const;
    /// Writes the picture to `path` as a whole or not at all (an existing file stays when writing
    /// fails), adding the extension when the name has none. Whether it was written.
    bool save(QString path, const QString& extension);
    /// PNG, TIFF (where the image plugins write it) and PDF of the picture, together; null without one.
    QMimeData* copyData() const;

    /// The thumbnail of `design` drawing `text` at 220 pixels, straight from the picture's pixels, from a
    /// cache shared by every page; null until the QR library is open.
    static QImage thumbnail(const QRDesign& design, const QString& text);
    static int thumbnailCount();
    /// The pictures kept for the next page: the thumbnails and the last code drawn at full size.
    static int keptPictures();
    /// Lets go of the kept pictures (some 200 KB a thumbnail, 1.4 MB the code drawn) once no QR page is
    /// left to come back to them; a QR page still made keeps them.
    static void releaseLeftBehind();

signals:
    void changed();

private:
    void edited(const QRInputs& before);
    void update();
    void openLibrary();

    QRInputs inputs_;
    QString saved_;
    QString saveFailure_;
    bool appeared_ = false;
    /// The QR library's functions, once open.
    const QRFunctions* qr_ = nullptr;
    bool opening_ = false;
    bool openTried_ = false;
    std::optional<QRArt> art_;
    QImage preview_;
    /// What the preview shows: the payload and design it was drawn for.
    QString previewText_;
    QString previewDesign_;
    static constexpr int previewSide = 600;
};
