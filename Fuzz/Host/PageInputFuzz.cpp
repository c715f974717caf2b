// What the calculator page can hand the program: a message's JSON text, the data URLs of pictures to
// read, and the path of a file it asks for. None of it may crash the program, every field reads as a
// value of its kind, and no path ever reaches a file outside the page's folder.

#include "MirvoApp/Host/Web/CalculatorFiles.h"
#include "MirvoApp/Host/WebMessage.h"
#include "MirvoApp/Host/WebPictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// A page folder "web" with a file and a sub-folder, beside a file the page must never get.
struct Folder {
    QTemporaryDir dir;
    QString root;
    QString secret;
    Folder() {
        QDir(dir.path()).mkpath(QStringLiteral("web/sub"));
        root = dir.filePath(QStringLiteral("web"));
        secret = QFileInfo(dir.filePath(QStringLiteral("secret.txt"))).absoluteFilePath();
        for (const QString& name :
             {root + QStringLiteral("/index.html"), root + QStringLiteral("/sub/a.js"), secret}) {
            QFile file(name);
            file.open(QIODevice::WriteOnly);
            file.write(name.toUtf8());
        }
        QFile::link(secret, root + QStringLiteral("/leak.txt"));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Folder folder;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    if (const auto message = WebMessage::read(bytes)) {
        (void)message->id();
        (void)message->text(QStringLiteral("text"));
        for (const QJsonValue& image : message->images()) {
            if (!image.isString()) {
                std::abort();
            }
        }
        if (const auto key = message->string(QStringLiteral("key")); key && WebMessage::isSettingKey(*key)) {
            if (key->contains(u'/') || key->size() > 64) {
                std::abort();
            }
        }
    }

    const QString text = QString::fromUtf8(bytes);
    (void)WebPictures::decodeDataUrl(text);

    if (const auto response = CalculatorFiles::respond(folder.root, text)) {
        if (response->body.contains("secret.txt") ||
            response->headers.value(1).second != QByteArray::number(response->body.size())) {
            std::abort();
        }
    }
    return 0;
}
