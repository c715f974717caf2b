#include "MirvoApp/Shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <utility>

namespace {

// A client that connects and never finishes its message is dropped after this long.
constexpr int clientPatienceMs = 5000;
constexpr qint64 headerSize = 4;

/// The file a path names, with links and "." and ".." resolved as far as the file system allows.
QString resolvedPath(const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) {
        return info.canonicalFilePath();
    }
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + u'/' + info.fileName();
}

} // namespace

QString SingleInstance::channelName(const QString& databasePath) {
    const QByteArray digest =
        QCryptographicHash::hash(resolvedPath(databasePath).toUtf8(), QCryptographicHash::Sha256).toHex();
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

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

SingleInstance::~SingleInstance() {
    stopListening();
}

SingleInstance::Claim SingleInstance::claim(const QStringList& arguments, const QString& workingDirectory,
                                            int timeoutMs) {
    // Two launches at the same moment must not both decide that nobody runs.
    QLockFile lock(socketPath(name_) + QStringLiteral(".lock"));
    lock.tryLock(timeoutMs);

    QLocalSocket socket;
    socket.connectToServer(socketPath(name_));
    if (socket.waitForConnected(timeoutMs)) {
        const QByteArray message = encode({arguments, workingDirectory});
        if (message.size() - headerSize > maximumMessageSize) {
            // The running instance would refuse it: better said here than blamed on that instance.
            socket.abort();
            return Claim::tooLarge;
        }
        socket.write(message);
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(timeoutMs)) {
        }
        while (socket.bytesAvailable() < 1 && socket.waitForReadyRead(timeoutMs)) {
        }
        const char reply = socket.bytesAvailable() >= 1 ? socket.read(1).at(0) : '\0';
        socket.abort();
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
    if (!listen()) {
        qWarning("mirvo-oskel: cannot open the single-instance channel %s: %s", qPrintable(socketPath(name_)),
                 qPrintable(server_->errorString()));
    }
    return Claim::listening;
}

bool SingleInstance::listen() {
    if (server_->isListening()) {
        return true;
    }
    const QString path = socketPath(name_);
    // Qt puts a user-only socket in place by renaming it over the path, so listening would take the
    // channel from an instance that holds it: ask first. A socket file nobody answers on is what an
    // instance that was killed leaves behind.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(500)) {
        probe.abort();
        return false;
    }
    QLocalServer::removeServer(path);
    return server_->listen(path);
}

void SingleInstance::stopListening() {
    if (server_->isListening()) {
        server_->close();
    }
}

bool SingleInstance::isListening() const {
    return server_->isListening();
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
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        QTimer::singleShot(clientPatienceMs, socket, [socket] { socket->abort(); });
        readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket* socket) {
    if (socket->bytesAvailable() < headerSize) {
        return;
    }
    const QByteArray header = socket->peek(headerSize);
    const qint64 size = qFromBigEndian<quint32>(header.constData());
    // Every message read gets its answer, so the launch that sent it can say what happened instead
    // of taking this instance for one that hangs. A body above the limit is not read at all.
    if (size > maximumMessageSize) {
        answer(socket, tooLargeAnswer);
        return;
    }
    if (socket->bytesAvailable() < headerSize + size) {
        return;
    }
    socket->skip(headerSize);
    const auto message = decode(socket->read(size));
    if (!message) {
        answer(socket, refusedAnswer);
        return;
    }
    answer(socket, acceptedAnswer);
    emit received(message->arguments, message->workingDirectory);
}

void SingleInstance::answer(QLocalSocket* socket, char reply) {
    // One message per connection: whatever else arrives is not read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->write(QByteArray(1, reply));
    socket->flush();
    socket->disconnectFromServer();
}
