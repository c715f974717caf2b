#include "MirvoApp/NoteEditor/AttachmentFile.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Base/UserFile.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AttachmentFile {

namespace {

/// The longest file name most file systems take, in bytes.
constexpr qsizetype longestName = 255;

/// The run's private folder (0700), made on first use and removed with everything in it at the end.
const QTemporaryDir& runFolder() {
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/mirvo-attachments-XXXXXX"));
    return folder;
}

/// The name cut to `longestName` bytes of UTF-8, whole characters only, keeping its extension.
QString shortened(const QString& name) {
    if (name.toUtf8().size() <= longestName) {
        return name;
    }
    const qsizetype dot = name.lastIndexOf(u'.');
    QString extension = dot > 0 ? name.mid(dot) : QString();
    if (extension.toUtf8().size() > 32) {
        extension.clear();
    }
    QString stem = dot > 0 && !extension.isEmpty() ? name.left(dot) : name;
    while (!stem.isEmpty() && (stem + extension).toUtf8().size() > longestName) {
        stem.chop(stem.size() > 1 && stem.at(stem.size() - 1).isLowSurrogate() ? 2 : 1);
    }
    return stem + extension;
}

} // namespace

QString fileName(const RichTextFormat::Attachment& attachment) {
    QString name = toQString(attachment.name);
    // Only the last part of anything that looks like a path.
    name = name.mid(name.lastIndexOf(u'/') + 1);
    QString clean;
    for (const QChar c : name) {
        if (c.category() != QChar::Other_Control && c != QChar::Null) {
            clean += c;
        }
    }
    clean = clean.trimmed();
    // No hidden file, and never "." or "..".
    while (clean.startsWith(u'.')) {
        clean.remove(0, 1);
    }
    if (clean.isEmpty()) {
        const QMimeType type = QMimeDatabase().mimeTypeForName(toQString(attachment.mime));
        const bool picture = toQString(attachment.mime).startsWith(QLatin1String("image/"));
        clean = picture ? Loc::t("Picture") : Loc::t("Attachment");
        if (type.isValid() && !type.preferredSuffix().isEmpty()) {
            clean += u'.' + type.preferredSuffix();
        }
    }
    return shortened(clean);
}

QString privateCopy(const RichTextFormat::Attachment& attachment, int* error) {
    auto failed = [error](int code) {
        if (error) {
            *error = code;
        }
        return QString();
    };
    const QTemporaryDir& run = runFolder();
    if (!run.isValid()) {
        return failed(EACCES);
    }
    // A folder of its own for each copy, so two attachments of the same name never meet.
    QByteArray folder = QFile::encodeName(run.path() + QStringLiteral("/XXXXXX"));
    if (!::mkdtemp(folder.data())) {
        return failed(errno);
    }
    const QString path = QFile::decodeName(folder) + u'/' + fileName(attachment);
    if (int code = 0; !UserFile::writeNew(path, attachment.bytes.data(), attachment.bytes.size(), &code)) {
        return failed(code == 0 ? EIO : code);
    }
    return path;
}

} // namespace AttachmentFile
