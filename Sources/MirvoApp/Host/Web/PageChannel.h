#pragma once

// The object the page's message handler talks to over the web channel. It only carries the JSON text
// of each message to the host; reading it is the host's work.
//
// The page writes each message to the property `message` rather than calling a method: a property
// write expects no answer, so nothing comes back that a reloaded page could receive in its place.

#include <QObject>
#include <QString>

#include <functional>

class PageChannel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)

public:
    explicit PageChannel(std::function<void(const QString&)> deliver, QObject* parent = nullptr)
        : QObject(parent), deliver_(std::move(deliver)) {}

    QString message() const { return {}; }
    void setMessage(const QString& json) { deliver_(json); }

signals:
    /// Never sent: the page only writes.
    void messageChanged();

private:
    std::function<void(const QString&)> deliver_;
};
