#pragma once

// The object the page's message handler talks to over the web channel. It only carries the JSON text
// of each message to the host; reading it is the host's work.
//
// The page writes each message to the property `message` rather than calling a method: a property
// write expects no answer, so nothing comes back that a reloaded page could receive in its place.

#include <QObject>
#include <QString>

#include <functional>

class WebChannel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)

public:
    explicit WebChannel(std::function<void(const QString&)> receive, QObject* parent = nullptr)
        : QObject(parent), receive_(std::move(receive)) {}

    QString message() const { return {}; }
    void setMessage(const QString& json) { receive_(json); }

signals:
    /// Never sent: the page only writes.
    void messageChanged();

private:
    std::function<void(const QString&)> receive_;
};
