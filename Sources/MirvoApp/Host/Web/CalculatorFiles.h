#pragma once

// The scheme "pendra" that the calculator page is loaded from. Every request maps to one file inside
// the page's folder and is answered with the whole file, or fails as "not found"; nothing outside
// the folder is ever served, whatever the path says.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

#include <optional>

class QWebEngineUrlRequestJob;

/// What one request is answered with.
struct CalculatorResponse {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    /// In order: Content-Type, Content-Length, Cross-Origin-Opener-Policy,
    /// Cross-Origin-Embedder-Policy, Cache-Control.
    QList<QPair<QByteArray, QByteArray>> headers;
};

class CalculatorFiles final : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    /// The scheme's name, "pendra".
    static QByteArray scheme();
    /// Declares the scheme to the web engine: a standard URL with a host, secure (so that storage
    /// gets a real origin) and open to CORS (module scripts are fetched in CORS mode). Must run
    /// before the web engine starts (its first profile); the library does it as it is loaded.
    static void registerScheme();

    /// The content type of a file extension, compared in lower case; "application/octet-stream" for
    /// anything the page does not use.
    static QByteArray mime(const QString& extension);
    /// The answer for a percent-decoded URL path under `root`, or none when the path names no
    /// readable file inside the folder (also when it leaves it through ".." or a symbolic link).
    static std::optional<CalculatorResponse> respond(const QString& root, const QString& path);

    /// Serves the folder `root` (a directory on disk or a resource folder such as ":/web").
    explicit CalculatorFiles(QString root, QObject* parent = nullptr);

    const QString& root() const { return root_; }

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QString root_;
};
