#pragma once

// A small tmpfs of a test's own, so that a write meets a really full disk. Mounting needs the right to
// mount (root, as the test machines run); where that is missing the disk says so and tests skip.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace MirvoTest {

class SmallDisk {
public:
    SmallDisk(const QString& folder, int kilobytes) : folder_(QFile::encodeName(folder)) {
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0700";
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(folder_.constData(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return QFile::decodeName(folder_); }

    /// Takes every free block with a filler file.
    void fill() {
        const QByteArray filler = folder_ + "/filler";
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) {
            return;
        }
        const std::string chunk(4096, 'f');
        for (std::size_t size = chunk.size(); size > 0; size /= 2) {
            while (::write(fd, chunk.data(), size) == ssize_t(size)) {
            }
        }
        ::close(fd);
    }
    /// Mounts the disk again for reading only, as a read-only file system is; false where that fails
    /// (a file on it is still open for writing).
    bool makeReadOnly() {
        return mounted_ && ::mount(nullptr, folder_.constData(), nullptr,
                                   MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }
    /// Gives the filler's blocks back.
    void makeRoom() { ::unlink((folder_ + "/filler").constData()); }

private:
    QByteArray folder_;
    bool mounted_ = false;
};

} // namespace MirvoTest
