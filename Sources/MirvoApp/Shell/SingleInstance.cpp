#include "MirvoApp/Shell/SingleInstance.h"

#include "MirvoCore/Store/DatabaseLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

// A client that connects and never finishes its message is dropped after this long.
constexpr int clientPatienceMs = 5000;
// How long listening asks whether another instance answers before it takes a socket file as left behind.
constexpr int probePatienceMs = 500;
constexpr qint64 headerSize = 4;
// The most the running instance reads from a client at a time.
constexpr qint64 readChunk = 64 * 1024;

using Clock = std::chrono::steady_clock;

/// The file a path names, with links and "." and ".." resolved as far as the file system allows.
QString resolvedPath(const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) {
        return info.canonicalFilePath();
    }
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + u'/' + info.fileName();
}

/// The socket address of a path; false when the path is too long for one.
bool addressOf(const QByteArray& path, sockaddr_un& address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, 1 << 30));
}

/// Waits until `fd` is ready for `events` or the deadline passes; false when it passed (or on an
/// error of poll itself).
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, millisecondsLeft(deadline));
        if (ready > 0) {
            return true; // ready, or hung up: the next call says which
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

void closeFile(int fd) {
    // Linux closes the descriptor even when close reports EINTR, so it is never closed again.
    if (fd >= 0) {
        ::close(fd);
    }
}

enum class Reached { connected, nobody, busy };

/// Connects a non-blocking socket to the channel at `address`. `busy`: a listener is there but its
/// queue of connections waiting to be taken stayed full until the deadline.
Reached reach(const sockaddr_un& address, Clock::time_point deadline, int& fd) {
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return Reached::nobody;
    }
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
            return Reached::connected;
        }
        if (errno == EINTR) {
            continue;
        }
        if ((errno == EAGAIN || errno == EINPROGRESS) && Clock::now() < deadline) {
            // A local socket does not finish connecting later: the listener's queue is full, so ask
            // again in a moment.
            ::poll(nullptr, 0, std::min(10, millisecondsLeft(deadline)));
            continue;
        }
        const bool busy = errno == EAGAIN || errno == EINPROGRESS;
        closeFile(fd);
        fd = -1;
        return busy ? Reached::busy : Reached::nobody;
    }
}

/// Writes all of `bytes`, waiting up to `timeoutMs` whenever the other side reads nothing.
bool sendAll(int fd, const QByteArray& bytes, int timeoutMs) {
    qint64 sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, std::size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLOUT, Clock::now() + std::chrono::milliseconds(timeoutMs))) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

/// The one byte the other side answers with, or '\0' when it closes or stays silent until the deadline.
char readAnswer(int fd, Clock::time_point deadline) {
    for (;;) {
        char reply = '\0';
        const ssize_t n = ::recv(fd, &reply, 1, 0);
        if (n == 1) {
            return reply;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLIN, deadline)) {
            continue;
        }
        return '\0';
    }
}

} // namespace

/// One connection the running instance reads a message from. Its notifier and patience are its
/// children, so that once it is gone nothing of it fires.
struct SingleInstance::Peer : QObject {
    Peer(int descriptor, QObject* parent)
        : QObject(parent), fd(descriptor), notifier(descriptor, QSocketNotifier::Read) {
        patience.setSingleShot(true);
    }
    ~Peer() override {
        notifier.setEnabled(false);
        closeFile(fd);
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    int fd;
    QSocketNotifier notifier;
    QTimer patience;
    QByteArray bytes;
};

QString SingleInstance::channelName(const QString& databasePath) {
    // A hard link is another path to the same file: only the device and inode say which file it is.
    struct stat file {};
    const QByteArray identity = ::stat(QFile::encodeName(resolvedPath(databasePath)).constData(), &file) == 0
                                    ? "file:" + QByteArray::number(quint64(file.st_dev)) + ':' +
                                          QByteArray::number(quint64(file.st_ino))
                                    : resolvedPath(databasePath).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("mirvo-oskel-") + QString::fromLatin1(digest.left(16));
}

QString SingleInstance::socketPath(const QString& name) {
    // Qt makes sure this folder exists, belongs to the user and is closed to everyone else.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    return folder + u'/' + name;
}

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() {
    stopListening();
}

void SingleInstance::guard(std::unique_ptr<DatabaseLock> database) {
    database_ = std::move(database);
}

SingleInstance::ClaimLock::ClaimLock(const QString& name, int timeoutMs) {
    // flock rather than a lock file that says who holds it: nothing is written or synced to disk, and
    // a holder that was killed leaves no lock to be judged stale. The file itself stays for the next
    // launch: removing it could hand two launches two different files.
    const QByteArray path = QFile::encodeName(socketPath(name) + QStringLiteral(".claim"));
    do {
        fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        return;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    int pause = 1;
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK || Clock::now() >= deadline) {
            return;
        }
        // Another launch decides right now, which takes a few milliseconds.
        ::poll(nullptr, 0, std::min(pause, millisecondsLeft(deadline)));
        pause = std::min(pause * 2, 20);
    }
}

SingleInstance::ClaimLock::~ClaimLock() {
    release();
}

void SingleInstance::ClaimLock::release() {
    closeFile(fd_); // closing the only descriptor of the file lets go of the lock
    fd_ = -1;
    held_ = false;
}

SingleInstance::Claim SingleInstance::claim(const QStringList& arguments, const QString& workingDirectory,
                                            int timeoutMs) {
    // Two launches at the same moment must not both decide that nobody runs. Without the lock (it
    // cannot be made, or another launch kept it past the time-out) the launch goes on as before there
    // was one: a second instance is better than none.
    ClaimLock lock(name_, timeoutMs);

    sockaddr_un address;
    int fd = -1;
    const Reached reached = addressOf(QFile::encodeName(socketPath(name_)), address)
                                ? reach(address, Clock::now() + std::chrono::milliseconds(timeoutMs), fd)
                                : Reached::nobody;
    if (reached == Reached::busy) {
        return Claim::unanswered;
    }
    if (reached == Reached::connected) {
        // An instance runs: the rest is between it and this launch.
        lock.release();
        const QByteArray message = encode({arguments, workingDirectory});
        if (message.size() - headerSize > maximumMessageSize) {
            // The running instance would refuse it: better said here than blamed on that instance.
            closeFile(fd);
            return Claim::tooLarge;
        }
        // When the instance stops reading midway it may have answered already, so its answer is
        // read either way.
        sendAll(fd, message, timeoutMs);
        const char reply = readAnswer(fd, Clock::now() + std::chrono::milliseconds(timeoutMs));
        closeFile(fd);
        switch (reply) {
        case acceptedAnswer:
            return Claim::forwarded;
        case tooLargeAnswer:
            return Claim::tooLarge;
        case refusedAnswer:
            return Claim::refused;
        default:
            return Claim::unanswered;
        }
    }
    // Nobody answers here, but an instance reached by another runtime folder may still write the
    // file; one that is ending (a language switch) lets go within moments.
    if (database_ && !database_->lock(timeoutMs)) {
        return Claim::heldElsewhere;
    }
    if (!listen()) {
        qWarning("mirvo-oskel: cannot open the single-instance channel %s: %s", qPrintable(socketPath(name_)),
                 qPrintable(failure_));
    }
    return Claim::listening;
}

bool SingleInstance::listen() {
    if (listener_ >= 0) {
        return true;
    }
    if (database_ && !database_->lock(0)) {
        failure_ = QStringLiteral("another instance holds the database");
        return false;
    }
    const QByteArray path = QFile::encodeName(socketPath(name_));
    sockaddr_un address;
    if (!addressOf(path, address)) {
        failure_ = QStringLiteral("the path is too long for a local socket");
        return false;
    }
    // Listening never takes the channel from an instance that holds it: ask first. A socket file
    // nobody answers on is what an instance that was killed leaves behind.
    int probe = -1;
    const Reached reached = reach(address, Clock::now() + std::chrono::milliseconds(probePatienceMs), probe);
    closeFile(probe);
    if (reached != Reached::nobody) {
        failure_ = QStringLiteral("another instance holds it");
        return false;
    }
    ::unlink(path.constData());

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const auto fail = [&] {
        failure_ = QString::fromLocal8Bit(std::strerror(errno));
        closeFile(fd);
        return false;
    };
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        return fail();
    }
    // Nobody can connect before listen() below, so the file is the user's alone before anyone can use it.
    struct stat made {};
    if (::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::lstat(path.constData(), &made) != 0) {
        const int error = errno;
        ::unlink(path.constData());
        errno = error;
        return fail();
    }
    if (::listen(fd, SOMAXCONN) != 0) {
        const int error = errno;
        ::unlink(path.constData());
        errno = error;
        return fail();
    }
    listener_ = fd;
    device_ = quint64(made.st_dev);
    inode_ = quint64(made.st_ino);
    listenerNotifier_ = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(listenerNotifier_, &QSocketNotifier::activated, this, &SingleInstance::accept);
    failure_.clear();
    return true;
}

void SingleInstance::stopListening() {
    if (database_) {
        database_->unlock();
    }
    if (listener_ < 0) {
        return;
    }
    // Possibly called from a slot of a message this notifier brought in: deleted once that returns.
    listenerNotifier_->setEnabled(false);
    listenerNotifier_->deleteLater();
    listenerNotifier_ = nullptr;
    const QByteArray path = QFile::encodeName(socketPath(name_));
    struct stat now {};
    if (::lstat(path.constData(), &now) == 0 && quint64(now.st_dev) == device_ &&
        quint64(now.st_ino) == inode_) {
        ::unlink(path.constData());
    }
    closeFile(listener_);
    listener_ = -1;
}

bool SingleInstance::isListening() const {
    return listener_ >= 0;
}

QByteArray SingleInstance::encode(const Message& message) {
    QJsonObject object;
    object.insert(QStringLiteral("arguments"), QJsonArray::fromStringList(message.arguments));
    object.insert(QStringLiteral("cwd"), message.workingDirectory);
    const QByteArray body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    QByteArray bytes(headerSize, '\0');
    qToBigEndian(quint32(body.size()), bytes.data());
    return bytes + body;
}

std::optional<SingleInstance::Message> SingleInstance::decode(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    const QJsonValue arguments = object.value(QStringLiteral("arguments"));
    const QJsonValue cwd = object.value(QStringLiteral("cwd"));
    if (!arguments.isArray() || !cwd.isString()) {
        return std::nullopt;
    }
    Message message;
    message.workingDirectory = cwd.toString();
    for (const QJsonValue& argument : arguments.toArray()) {
        if (!argument.isString()) {
            return std::nullopt;
        }
        message.arguments.append(argument.toString());
    }
    return message;
}

void SingleInstance::accept() {
    while (listener_ >= 0) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK && listenerNotifier_) {
                // Out of descriptors, say: the waiting connection stays, so pause rather than spin on it.
                QSocketNotifier* notifier = listenerNotifier_;
                notifier->setEnabled(false);
                QTimer::singleShot(100, notifier, [notifier] { notifier->setEnabled(true); });
            }
            return;
        }
        auto* peer = new Peer(fd, this);
        connect(&peer->notifier, &QSocketNotifier::activated, peer, [this, peer] { readFrom(peer); });
        connect(&peer->patience, &QTimer::timeout, peer, [this, peer] { drop(peer); });
        peer->patience.start(clientPatienceMs);
        // Most launches have written their message by now. Reading it may hand it on, and a receiver
        // may do anything, even end this instance.
        const QPointer<SingleInstance> alive(this);
        readFrom(peer);
        if (!alive) {
            return;
        }
    }
}

void SingleInstance::readFrom(Peer* peer) {
    // Reads what has come, never more than the message: the header, then as much as it announces.
    while (peer->fd >= 0) {
        qint64 wanted = headerSize - peer->bytes.size();
        if (wanted <= 0) {
            const qint64 size = qFromBigEndian<quint32>(peer->bytes.constData());
            // Every message read gets its answer, so the launch that sent it can say what happened
            // instead of taking this instance for one that hangs. A body above the limit is not read.
            if (size > maximumMessageSize) {
                answer(peer, tooLargeAnswer);
                return;
            }
            wanted = headerSize + size - peer->bytes.size();
            if (wanted == 0) {
                const auto message = decode(peer->bytes.mid(headerSize));
                if (!message) {
                    answer(peer, refusedAnswer);
                    return;
                }
                answer(peer, acceptedAnswer);
                // Last: a receiver may do anything, even end this instance.
                emit received(message->arguments, message->workingDirectory);
                return;
            }
        }
        const qint64 had = peer->bytes.size();
        const qint64 chunk = std::min(wanted, readChunk);
        peer->bytes.resize(had + chunk);
        const ssize_t n = ::recv(peer->fd, peer->bytes.data() + had, std::size_t(chunk), 0);
        peer->bytes.resize(had + std::max<qint64>(n, 0));
        if (n > 0) {
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return; // the rest when it comes, or the patience runs out
        }
        drop(peer); // gone before its message was whole
        return;
    }
}

void SingleInstance::answer(Peer* peer, char reply) {
    // One message per connection: whatever else arrives is not read. The answer fits in the empty
    // send buffer of a fresh connection, so it is never waited for.
    ssize_t n = 0;
    do {
        n = ::send(peer->fd, &reply, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    drop(peer);
}

void SingleInstance::drop(Peer* peer) {
    if (peer->fd < 0) {
        return;
    }
    peer->notifier.setEnabled(false);
    peer->patience.stop();
    closeFile(peer->fd);
    peer->fd = -1;
    peer->bytes = QByteArray();
    // Possibly called from its own notifier: deleted once that returns.
    peer->deleteLater();
}
