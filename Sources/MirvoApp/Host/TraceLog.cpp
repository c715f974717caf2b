#include "MirvoApp/Host/TraceLog.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace TraceLog {

QString path() {
    return qEnvironmentVariable("MIRVO_TRACE");
}

bool enabled() {
    return qEnvironmentVariableIsSet("MIRVO_TRACE");
}

QByteArray line(double secondsSince1970, const QString& message) {
    double stamp = std::fmod(secondsSince1970, 1000.0);
    if (stamp < 0) {
        stamp += 1000.0;
    }
    // Two decimals may round 999.996 up to 1000.00; the stamp starts again at 0.00 instead.
    QString number = QString::number(stamp, 'f', 2);
    if (number == QLatin1String("1000.00")) {
        number = QStringLiteral("0.00");
    }
    return (number + u' ' + message + u'\n').toUtf8();
}

bool append(const QString& file, const QByteArray& bytes) {
    if (file.isEmpty()) {
        return false;
    }
    const QByteArray name = QFile::encodeName(file);
    // One open that appends and creates: an existing log is never truncated or replaced, and the
    // kernel places each line at the end even when another process writes to the same file.
    int descriptor = -1;
    do {
        descriptor = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        return false;
    }
    ssize_t written = -1;
    do {
        written = ::write(descriptor, bytes.constData(), static_cast<size_t>(bytes.size()));
    } while (written < 0 && errno == EINTR);
    ::close(descriptor);
    return written == bytes.size();
}

} // namespace TraceLog

void oskelTrace(const QString& message) {
    if (!TraceLog::enabled()) {
        return;
    }
    const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    TraceLog::append(TraceLog::path(), TraceLog::line(now, message));
}
