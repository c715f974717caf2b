#pragma once

// One running instance per database. A launch first asks for the channel of its database file: when
// an instance already runs on that file, the launch hands it its command line and working folder
// and ends; otherwise it becomes the running instance and listens. The same channel carries the
// calculator commands (`mirvo-oskel --show-calculator`, `mirvo-oskel --add-up TEXT`) that desktop
// shortcuts and scripts send to a running instance.
//
// The channel is a local socket in the user's runtime folder (mode 0700, owned by the user) and is
// itself open to the user alone (0600), so no other account can reach it. It is a plain Unix socket
// watched by the event loop rather than Qt Network's local socket, so that the program does not load
// Qt Network and what it brings (Kerberos, proxies, resolver) before its window shows.
//
// The channel is named after the database file's device and inode, so every path to one file (a hard
// link included) finds the same channel. A launch that cannot reach the running instance at all (it
// came with another runtime folder) still cannot write beside it: the instance holds an exclusive
// lock on the database file itself, and such a launch is refused.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class DatabaseLock;
class QSocketNotifier;

class SingleInstance final : public QObject {
    Q_OBJECT

public:
    /// The channel's name for a database file: the same for every path to one file (relative, through
    /// symbolic or hard links), different for different files. A file that is not there yet is named
    /// by its path.
    static QString channelName(const QString& databasePath);
    /// Where the channel of that name lives.
    static QString socketPath(const QString& name);

    explicit SingleInstance(QString name, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        listening,  ///< no instance ran: this one is the running instance now
        forwarded,  ///< a running instance took the command line
        tooLarge,   ///< an instance runs, but the command line is above maximumMessageSize: nothing was sent
        unanswered, ///< an instance holds the channel but did not answer
        refused,    ///< the running instance answered that it could not read the message
        heldElsewhere ///< no instance answers here, but another one holds the database: nothing runs
    };
    /// The database this channel stands for: the instance that listens holds its lock, and lets go of
    /// it when it stops listening.
    void guard(std::unique_ptr<DatabaseLock> database);
    /// Hands `arguments` to the running instance, or starts listening when there is none. The instance
    /// answers from its event loop, which a start on a busy machine can hold for several seconds: a
    /// launch in that time is handed over rather than told that nobody answers.
    Claim claim(const QStringList& arguments, const QString& workingDirectory, int timeoutMs = 10'000);

    /// Opens the channel (again); false when it cannot be opened.
    bool listen();
    /// Closes the channel so that another instance can take it.
    void stopListening();
    bool isListening() const;
    const QString& name() const { return name_; }

    /// A launch's message, as sent over the channel.
    struct Message {
        QStringList arguments;
        QString workingDirectory;
    };
    static QByteArray encode(const Message& message);
    /// None for anything that is not a message (wrong shape, wrong types).
    static std::optional<Message> decode(const QByteArray& bytes);
    /// The largest message body, in bytes, that a launch sends and the running instance accepts.
    static constexpr qint64 maximumMessageSize = 1 << 20;
    /// The running instance's one-byte answer to each message it reads.
    static constexpr char acceptedAnswer = 'k';
    static constexpr char tooLargeAnswer = 'L';
    static constexpr char refusedAnswer = 'r';

    /// Held by a launch while it decides whether an instance runs, so that two launches at the same
    /// moment do not both find none: an advisory lock on a file beside the channel's socket, which the
    /// kernel lets go of when its holder closes it or ends, however it ends.
    class ClaimLock {
    public:
        /// Waits up to `timeoutMs` for the lock of the channel `name`.
        ClaimLock(const QString& name, int timeoutMs);
        ~ClaimLock();
        ClaimLock(const ClaimLock&) = delete;
        ClaimLock& operator=(const ClaimLock&) = delete;
        bool held() const { return held_; }
        void release();

    private:
        int fd_ = -1;
        bool held_ = false;
    };

signals:
    /// Another launch handed over its command line (without the program's name).
    void received(const QStringList& arguments, const QString& workingDirectory);

private:
    struct Peer;
    void accept();
    void readFrom(Peer* peer);
    void answer(Peer* peer, char reply);
    void drop(Peer* peer);

    QString name_;
    int listener_ = -1;
    QSocketNotifier* listenerNotifier_ = nullptr;
    /// The socket file this instance made, so that closing removes that file and never another's.
    quint64 device_ = 0;
    quint64 inode_ = 0;
    /// Why the channel could not be opened.
    QString failure_;
    std::unique_ptr<DatabaseLock> database_;
};
