/*
 * Turns the inputs of the QR page into the text of a code, draws that text in the stored design
 * and hands the picture out for preview, saving and copying. Every change ends in update, which
 * builds the payload, reuses a drawing where text and design still match, and emits changed. The
 * drawing functions come from a library that may not be open yet: the first update starts opening
 * it on a pool thread, and its arrival on the main thread runs update again. Thumbnails and the
 * last drawing are shared by all models and outlive them until releaseLeftBehind.
 */
#include "MirvoApp/Views/QR/QRModel.h"

#include "MirvoApp/Base/FirstPicture.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoApp/Base/UserFile.h"
#include "MirvoApp/Views/QR/QRLoader.h"
#include "MirvoCore/Text/RawValues.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QMimeData>
#include <QPointer>
#include <QThreadPool>

namespace {

/// A code drawn for the preview, with the text and design it was drawn for.
struct Drawn {
    QString text;
    QString design;
    QRArt art;
    QImage preview;
};

bool isSpaceOrTab(QChar c) {
    return c == u' ' || c == u'\t';
}

// Moves both ends inwards past the blanks and leaves those in the middle. A text of nothing but
// blanks ends with start equal to end and gives an empty string.
QString trimmedOf(const QString& text, bool lineBreaks) {
    auto blank = [lineBreaks](QChar c) {
        return isSpaceOrTab(c) || (lineBreaks && (c == u'\n' || c == u'\r'));
    };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text[start])) {
        ++start;
    }
    while (end > start && blank(text[end - 1])) {
        --end;
    }
    return text.mid(start, end - start);
}

bool filled(const QString& field) {
    return !trimmedOf(field, false).isEmpty();
}

/// Trimmed of blanks and line breaks, then escaped for a vCard value.
QString written(const QString& field) {
    QString text = trimmedOf(field, true);
    // The backslash must come first. Done after the comma, it would double the backslash just
    // added: a,b would become a\,b and then a\\,b.
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u',', QStringLiteral("\\,"));
    text.replace(u';', QStringLiteral("\\;"));
    text.replace(u'\n', QStringLiteral("\\n"));
    return text;
}

/// A picture straight from its pixels, without a PNG made and read back.
QImage imageOfPixels(const std::optional<QRArt::Bytes>& pixels, int side) {
    // Four bytes a pixel: a side of 220 needs 193,600 bytes. Any other size gives a null image,
    // since the constructor below would read past the end of a shorter buffer.
    if (!pixels || pixels->size() != std::size_t(side) * std::size_t(side) * 4) {
        return {};
    }
    // A QImage made over foreign memory does not own it. The copy gives it pixels of its own,
    // which stay valid once the caller's buffer is gone.
    return QImage(pixels->data(), side, side, side * 4, QImage::Format_ARGB32_Premultiplied).copy();
}

QByteArray bytesOf(const QRArt::Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

constexpr int thumbnailSide = 220;

// Shared by all models and keyed by design and text, so a page made anew finds the thumbnails of
// the page before.
QHash<QString, QImage>& thumbnails() {
    static QHash<QString, QImage> store;
    return store;
}

/// The code the last page drew, kept for the next page, which mostly opens on it.
std::optional<Drawn>& lastDrawn() {
    static std::optional<Drawn> kept;
    return kept;
}

/// The QR models alive: while one is, its page may come back to what the caches hold.
int liveModels = 0;

} // namespace

// Needs a name, a company, a mobile number or an email; a card with only a website or an office
// number gives an empty text, and so no code. Blank optional fields leave out their whole line.
QString ContactCard::vCard() const {
    QStringList names;
    // Only the names that are filled are joined, so a first name alone gets no trailing space.
    for (const QString& name : {first, last}) {
        if (const QString trimmed = trimmedOf(name, false); !trimmed.isEmpty()) {
            names.append(trimmed);
        }
    }
    QString display = names.join(u' ');
    if (display.isEmpty()) {
        display = trimmedOf(company, false);
    }
    const QString cell = QRModel::dialling(mobile);
    if (display.isEmpty() && cell.isEmpty() && !filled(email)) {
        return {};
    }
    // The semicolons between the parts of a name are added outside written, which would otherwise
    // escape them like the ones a user types.
    QStringList lines = {QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:3.0"),
                         QStringLiteral("N:") + written(last) + u';' + written(first) +
                             QStringLiteral(";;;")};
    // The display name is a required line of a vCard, so it falls back to the mobile number and
    // then to the email. The check above makes sure that one of them is there.
    lines.append(QStringLiteral("FN:") + written(!display.isEmpty() ? display
                                                 : !cell.isEmpty()  ? cell
                                                                    : email));
    if (filled(company)) {
        lines.append(QStringLiteral("ORG:") + written(company));
    }
    if (filled(title)) {
        lines.append(QStringLiteral("TITLE:") + written(title));
    }
    if (!cell.isEmpty()) {
        lines.append(QStringLiteral("TEL;TYPE=CELL:") + cell);
    }
    if (const QString office = QRModel::dialling(work); !office.isEmpty()) {
        lines.append(QStringLiteral("TEL;TYPE=WORK,VOICE:") + office);
    }
    if (filled(email)) {
        lines.append(QStringLiteral("EMAIL;TYPE=INTERNET:") + written(email));
    }
    if (filled(website)) {
        lines.append(QStringLiteral("URL:") + written(website));
    }
    // Joined, the three fields are blank only when each of them is, so a city alone is enough for
    // an address line.
    if (filled(street + city + country)) {
        // An address has seven parts in a fixed order. The empty ones (post box, extension, region
        // and postal code) keep their semicolons, so that the city and the country stay in their
        // places.
        lines.append(QStringLiteral("ADR;TYPE=WORK:;;") + written(street) + u';' + written(city) +
                     QStringLiteral(";;;") + written(country));
    }
    lines.append(QStringLiteral("END:VCARD"));
    // The vCard format ends its lines with a carriage return and a line feed.
    return lines.join(QStringLiteral("\r\n"));
}

namespace {

// One table serves both directions, so a kind's name is read back exactly as it was written.
constexpr auto kindNames = rawValues<QRModel::Kind>({{QRModel::Kind::text, "text"},
                                                     {QRModel::Kind::link, "link"},
                                                     {QRModel::Kind::wifi, "wifi"},
                                                     {QRModel::Kind::phone, "phone"},
                                                     {QRModel::Kind::contact, "contact"}});

} // namespace

std::string_view QRModel::rawValue(Kind kind) {
    return kindNames.raw(kind);
}

std::optional<QRModel::Kind> QRModel::kindFromRaw(std::string_view raw) {
    return kindNames.find(raw);
}

const std::array<QRModel::Kind, 5>& QRModel::tabOrder() {
    static const std::array<Kind, 5> order{Kind::link, Kind::text, Kind::wifi, Kind::phone, Kind::contact};
    return order;
}

// Works in a single pass, so a backslash it adds is never escaped again: a;b becomes a\;b. The
// reserved length covers the worst case, where every character needs a backslash.
QString QRModel::wifiEscaped(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (c == u'\\') {
            escaped += QStringLiteral("\\\\");
        } else if (c == u';' || c == u',' || c == u':' || c == u'"') {
            escaped += u'\\';
            escaped += c;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Keeps digits and plus signs and drops the rest: "+1 (23) 45" becomes "+12345". Going by whole
// code points keeps digits outside the basic plane, which take two UTF-16 units, in one piece.
QString QRModel::dialling(const QString& text) {
    QString digits;
    for (const char32_t c : text.toUcs4()) {
        if (c == U'+' || QChar::isNumber(c)) {
            digits += QString::fromUcs4(&c, 1);
        }
    }
    return digits;
}

// The sample link is set before the first update, so a new model already has something to draw.
// That update may also start opening the library.
QRModel::QRModel(QObject* parent) : QObject(parent) {
    ++liveModels;
    inputs_.text = toQString(sampleLink);
    update();
}

QRModel::~QRModel() {
    --liveModels;
}

// Switching to phone or plain text empties the shared text field, and link gets a prefix only when
// the field is empty. Wi-Fi and contact leave it alone, so going from link to Wi-Fi and back finds
// the old link. Before appear, a change of kind keeps the text.
void QRModel::edited(const QRInputs& before) {
    if (appeared_ && inputs_.kind != before.kind) {
        if (inputs_.kind == Kind::phone || inputs_.kind == Kind::text) {
            inputs_.text.clear();
        } else if (inputs_.kind == Kind::link && inputs_.text.isEmpty()) {
            inputs_.text = QStringLiteral("https://");
        }
    }
    update();
}

void QRModel::appear(bool demo) {
    appeared_ = true;
    if (demo) {
        inputs_.kind = Kind::contact;
        inputs_.card = ContactCard{QStringLiteral("Layla"),
                                   QStringLiteral("Haddad"),
                                   QStringLiteral("Mirvo Trading"),
                                   QStringLiteral("Finance Manager"),
                                   QStringLiteral("+971 50 123 4567"),
                                   {},
                                   QStringLiteral("layla@example.com"),
                                   QStringLiteral("https://example.com"),
                                   {},
                                   QStringLiteral("Dubai"),
                                   QStringLiteral("United Arab Emirates")};
    }
    update();
}

// The design is read from the user defaults at each call and not kept in the model, so a model
// made later starts with the design chosen last.
QString QRModel::designID() const {
    const QVariant stored = UserDefaults::value(toQString(designKey));
    return stored.isValid() ? stored.toString() : QStringLiteral("classic");
}

void QRModel::setDesignID(const QString& id) {
    UserDefaults::setValue(toQString(designKey), id);
    // The word about the last save belonged to the picture in the old design.
    saved_.clear();
    saveFailure_.clear();
    update();
}

const QRDesign& QRModel::design() const {
    return QRDesign::named(toStdString(designID()));
}

// An empty result means that there is nothing to encode, and update then draws no code.
QString QRModel::payload() const {
    switch (inputs_.kind) {
    case Kind::text:
    case Kind::link:
        return inputs_.text;
    case Kind::wifi:
        if (inputs_.ssid.isEmpty()) {
            return {};
        }
        // With the network "a;b", the security "None" and no password, this gives
        // WIFI:T:nopass;S:a\;b;P:;; where only the typed semicolon is escaped and the separators
        // are not.
        return QStringLiteral("WIFI:T:") +
               (inputs_.security == QLatin1String("None") ? QStringLiteral("nopass") : inputs_.security) +
               QStringLiteral(";S:") + wifiEscaped(inputs_.ssid) + QStringLiteral(";P:") +
               wifiEscaped(inputs_.password) + QStringLiteral(";;");
    case Kind::phone:
        return inputs_.text.isEmpty() ? QString() : QStringLiteral("tel:") + dialling(inputs_.text);
    case Kind::contact:
        return inputs_.card.vCard();
    }
    return {};
}

void QRModel::update() {
    // Asked again at each update until it succeeds, because another model may have opened the
    // library in the meantime.
    if (!qr_) {
        qr_ = QRLoader::ready();
    }
    if (qr_) {
        // Opened, perhaps by this model's own opening, whose word may still be on its way.
        opening_ = false;
    } else if (!openTried_) {
        openLibrary();
    }
    const QString text = payload();
    // Showing the page again, or a change that leaves the code as it was, draws nothing anew.
    const QString designId = designID();
    // Needs a drawing as well as equal text and design: after a failed attempt art_ is empty, and
    // the next update tries again.
    if (qr_ && art_ && text == previewText_ && designId == previewDesign_) {
        emit changed();
        return;
    }
    // The page is made anew at each opening, mostly with the code it showed last: that one is drawn once.
    std::optional<Drawn>& last = lastDrawn();
    if (qr_ && !text.isEmpty() && last && last->text == text && last->design == designId) {
        art_ = last->art;
        preview_ = last->preview;
    } else {
        // Without text or without the library there is no drawing. In the second case the update
        // that follows the opening draws it.
        art_ = text.isEmpty() || !qr_ ? std::nullopt : qr_->make(toStdString(text), design());
        preview_ = art_ ? imageOfPixels(qr_->pixels(*art_, previewSide), previewSide) : QImage();
        // Only a complete drawing replaces the kept one, so a failure leaves the last good code
        // for the next page.
        if (art_ && !preview_.isNull()) {
            last = Drawn{text, designId, *art_, preview_};
        }
    }
    previewText_ = text;
    previewDesign_ = designId;
    // Saving and copying look only at art_, so a drawing that cannot be shown is dropped and
    // cannot be saved either.
    if (preview_.isNull()) {
        art_.reset();
    }
    emit changed();
}

void QRModel::openLibrary() {
    // Once per model: a page made later tries again.
    openTried_ = true;
    opening_ = true;
    // The pool thread holds only a guarded pointer and passes it on. It is tested on the main
    // thread, where the model lives, so the model cannot vanish between the test and its use.
    QThreadPool::globalInstance()->start([guard = QPointer<QRModel>(this)] {
        // A QR page restored at start-up: its window's first picture comes before the library.
        FirstPicture::wait();
        QString error;
        const QRFunctions* functions = QRLoader::open(&error);
        // The application object outlives the pool's work; the model may not.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, functions, error] {
                if (!guard) {
                    return;
                }
                if (!functions) {
                    qWarning("mirvo-oskel: QR codes cannot be made: %s", qUtf8Printable(error));
                }
                // Cleared after a failure too, so that the page stops waiting. As openTried_ stays
                // set, the update below does not start another attempt.
                guard->opening_ = false;
                if (functions) {
                    guard->qr_ = functions;
                }
                guard->update();
            },
            Qt::QueuedConnection);
    });
}

// Any extension other than svg and pdf gives a PNG. Without a drawing, or when the library cannot
// make the file, the result is empty.
std::optional<QByteArray> QRModel::fileData(const QString& extension) const {
    if (!art_) {
        return std::nullopt;
    }
    // A picture comes only from the open library.
    if (extension == QLatin1String("svg")) {
        return QByteArray::fromStdString(qr_->svg(*art_));
    }
    if (extension == QLatin1String("pdf")) {
        const auto pdf = qr_->pdf(*art_, 200);
        return pdf ? std::optional(bytesOf(*pdf)) : std::nullopt;
    }
    const auto png = qr_->png(*art_, 1024);
    return png ? std::optional(bytesOf(*png)) : std::nullopt;
}

bool QRModel::save(QString path, const QString& extension) {
    saved_.clear();
    // "code" saved as svg becomes "code.svg", while a path that has a suffix keeps it. The format
    // follows the extension passed in, not the path.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += u'.' + extension;
    }
    saveFailure_.clear();
    const auto data = fileData(extension);
    int error = 0;
    // Saving through a link replaces the file it points at, as any editor does.
    const bool written = data && UserFile::write(path, *data, UserFile::Links::follow, &error);
    if (written) {
        saved_ = extension;
    } else {
        // No data means that nothing was tried on disk and there is no error code to explain, so
        // the message names the missing picture instead.
        saveFailure_ = data ? UserFile::reason(error) : QStringLiteral("There is no picture to save.");
    }
    emit changed();
    return written;
}

// The caller owns the object it gets. It offers the same code in several formats, so that the
// program pasting it can take the one it knows; a format that cannot be made is left out.
QMimeData* QRModel::copyData() const {
    if (!art_) {
        return nullptr;
    }
    auto* mime = new QMimeData;
    if (const auto png = fileData(QStringLiteral("png"))) {
        mime->setData(QStringLiteral("image/png"), *png);
        // TIFF comes from an optional Qt image plugin, so it is offered only where that can write.
        // The image is read back from the PNG, which gives both formats the same pixels.
        if (QImageWriter::supportedImageFormats().contains("tiff")) {
            QImage image;
            image.loadFromData(*png, "PNG");
            QByteArray tiff;
            QBuffer buffer(&tiff);
            if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "TIFF")) {
                mime->setData(QStringLiteral("image/tiff"), tiff);
            }
        }
    }
    if (const auto pdf = fileData(QStringLiteral("pdf"))) {
        mime->setData(QStringLiteral("application/pdf"), *pdf);
    }
    return mime;
}

QImage QRModel::thumbnail(const QRDesign& design, const QString& text) {
    // The control character keeps the two parts apart: without it, design "ab" with text "c" and
    // design "a" with text "bc" would share a key.
    const QString key = toQString(design.id) + QChar(0x0001) + text;
    QHash<QString, QImage>& store = thumbnails();
    if (const auto found = store.constFind(key); found != store.constEnd()) {
        return *found;
    }
    // Only asks for the library and never opens it. The null image given meanwhile is not stored,
    // so a later call can still draw the thumbnail.
    const QRFunctions* qr = QRLoader::ready();
    if (!qr) {
        return {};
    }
    const auto art = qr->make(toStdString(text), design);
    QImage image = art ? imageOfPixels(qr->pixels(*art, thumbnailSide), thumbnailSide) : QImage();
    if (image.isNull()) {
        return {};
    }
    // The table is emptied as a whole rather than entry by entry. The check comes before the
    // insertion, so the table holds at most one thumbnail more than the limit.
    if (store.size() > thumbnailLimit) {
        store.clear();
    }
    store.insert(key, image);
    return image;
}

int QRModel::thumbnailCount() {
    return int(thumbnails().size());
}

int QRModel::keptPictures() {
    return thumbnailCount() + (lastDrawn() ? 1 : 0);
}

// Does nothing while a model is alive. The destructor only counts down, so the pictures stay until
// this is called after the last model has gone.
void QRModel::releaseLeftBehind() {
    if (liveModels > 0) {
        return;
    }
    // Swapped out rather than cleared, so that the tables' own storage goes too.
    QHash<QString, QImage>().swap(thumbnails());
    lastDrawn().reset();
}
