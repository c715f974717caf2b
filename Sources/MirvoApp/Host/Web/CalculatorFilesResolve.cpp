#include "MirvoApp/Host/Web/CalculatorFiles.h"

// How a request maps to a file and its answer: kept apart from the web engine's handler so that it
// is tested, and fuzzed, with Qt's core alone.

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The real path of a file or folder: "." and ".." segments and symbolic links resolved; empty when the
// path names nothing.
QString resolved(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

bool inside(const QString& file, const QString& folder) {
    // Compared by whole components, so that a sibling "web2" never passes for "web".
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    return file.startsWith(prefix) && file.size() > prefix.size();
}

} // namespace

QByteArray CalculatorFiles::mime(const QString& extension) {
    const QString ext = extension.toLower();
    if (ext == QLatin1String("html")) {
        return "text/html; charset=utf-8";
    }
    if (ext == QLatin1String("js") || ext == QLatin1String("mjs")) {
        return "text/javascript; charset=utf-8";
    }
    if (ext == QLatin1String("css")) {
        return "text/css; charset=utf-8";
    }
    if (ext == QLatin1String("woff")) {
        return "font/woff";
    }
    if (ext == QLatin1String("wasm")) {
        return "application/wasm";
    }
    if (ext == QLatin1String("txt")) {
        return "text/plain; charset=utf-8";
    }
    if (ext == QLatin1String("svg")) {
        return "image/svg+xml";
    }
    return "application/octet-stream";
}

std::optional<CalculatorResponse> CalculatorFiles::respond(const QString& root, const QString& path) {
    QString relative = path;
    if (relative.isEmpty() || relative == QLatin1String("/")) {
        relative = QStringLiteral("/index.html");
    }
    // A decoded path may hold a NUL, which the file functions would cut the name at.
    if (relative.contains(QChar(u'\0'))) {
        return std::nullopt;
    }
    relative.remove(0, 1);
    const QString folder = resolved(root);
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    const QString requested = QDir::cleanPath(folder + u'/' + relative);
    const QString file = resolved(requested);
    if (file.isEmpty() || !inside(file, folder)) {
        return std::nullopt;
    }
    QFile source(file);
    if (QFileInfo(file).isDir() || !source.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    CalculatorResponse response;
    response.body = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    // Typed by the name asked for, not by where a link inside the folder leads.
    response.contentType = mime(QFileInfo(requested).suffix());
    response.headers = {
        {"Content-Type", response.contentType},
        {"Content-Length", QByteArray::number(response.body.size())},
        {"Cross-Origin-Opener-Policy", "same-origin"},
        {"Cross-Origin-Embedder-Policy", "require-corp"},
        {"Cache-Control", "no-cache"},
    };
    return response;
}
