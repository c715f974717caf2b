#include "MirvoApp/Base/UserFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UserFile {

namespace {

// The process's file-creation mask, read without changing it (umask() can only be read by setting
// it, which would race with other threads creating files). Linux reports it in /proc.
mode_t creationMask() {
    QFile status(QStringLiteral("/proc/self/status"));
    // Read whole: a /proc file reports a size of 0, so it is at its end before it is read.
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok) {
                    return static_cast<mode_t>(mask & 0777);
                }
            }
        }
    }
    return 022;
}

/// The name the bytes finally go to: `path` itself, or with Links::follow the end of its chain of
/// links (which need not exist yet), as far as the chain goes within a sane depth.
QString finalName(const QString& path, Links links) {
    if (links == Links::replace) {
        return path;
    }
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth) {
        info.setFile(info.symLinkTarget());
    }
    return info.isSymLink() ? path : info.filePath();
}

int closeChecked(int fd) {
    // Linux releases the descriptor even when close reports EINTR; the report still counts.
    return ::close(fd) == 0 ? 0 : errno;
}

} // namespace

bool write(const QString& path, const QByteArray& bytes, Links links, int* error) {
    // The first failure is the one worth telling.
    int failure = 0;
    const auto failed = [&failure](int code) {
        if (failure == 0) {
            failure = code != 0 ? code : EIO;
        }
    };
    const auto tell = [&] {
        if (error) {
            *error = failure;
        }
        return false;
    };
    const QFileInfo info(finalName(path, links));
    if (info.fileName().isEmpty()) {
        failed(EISDIR);
        return tell();
    }
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    // mkstemp makes the new name with O_EXCL, so it never opens something already there, and rename
    // replaces whatever entry holds the final name instead of writing through it.
    QByteArray temporary = folder + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        failed(errno);
        return tell();
    }
    // mkstemp creates the file for its owner alone: a file that is replaced keeps its permissions, a
    // new one is made as any other program would make it.
    struct stat old {};
    const bool replacesAFile = ::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode);
    if (::fchmod(fd, replacesAFile ? (old.st_mode & 07777) : (0666 & ~creationMask())) != 0) {
        failed(errno);
    }
    for (qsizetype done = 0; failure == 0 && done < bytes.size();) {
        const ssize_t count =
            ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            failed(count < 0 ? errno : ENOSPC);
        }
        done += count > 0 ? count : 0;
    }
    // A file system that allocates late (or over the network) reports a full disk only here.
    if (failure == 0 && ::fsync(fd) != 0) {
        failed(errno);
    }
    if (const int closing = closeChecked(fd); closing != 0) {
        failed(closing);
    }
    if (failure == 0 && ::rename(temporary.constData(), target.constData()) != 0) {
        failed(errno);
    }
    if (failure != 0) {
        ::unlink(temporary.constData());
        return tell();
    }
    // The new name is only lasting once the folder that holds it is on the disk too. A file system
    // that cannot sync a folder (EINVAL) keeps its names by other means.
    const int directory = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) {
        failed(errno);
    } else {
        if (::fsync(directory) != 0 && errno != EINVAL) {
            failed(errno);
        }
        ::close(directory);
    }
    return failure == 0 || tell();
}

bool writeNew(const QString& path, const char* bytes, std::size_t size, int* error) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) {
            *error = errno;
        }
        return false;
    }
    int failure = 0;
    for (std::size_t done = 0; failure == 0 && done < size;) {
        const ssize_t count = ::write(fd, bytes + done, size - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            failure = count < 0 ? errno : ENOSPC;
        }
        done += count > 0 ? std::size_t(count) : 0;
    }
    if (failure == 0 && ::fsync(fd) != 0) {
        failure = errno;
    }
    if (const int closing = closeChecked(fd); closing != 0 && failure == 0) {
        failure = closing;
    }
    if (failure != 0) {
        ::unlink(native.constData());
        if (error) {
            *error = failure;
        }
        return false;
    }
    return true;
}

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString reason(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("The disk is full.");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("There is no permission to write there.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("The folder does not exist.");
    case EISDIR:
        return QStringLiteral("A folder has that name.");
    default:
        return QStringLiteral("The file could not be written.");
    }
}

} // namespace UserFile
