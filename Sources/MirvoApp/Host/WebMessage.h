#pragma once

// One message from the calculator page, read from the JSON text its handler carried. Reading never
// fails loudly: anything that is not an object with a string "cmd" is no message, and each field
// reads as its empty value when it is missing or of another type. Needs nothing of Qt but its core.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

struct WebMessage {
    QString command;
    QJsonObject fields;

    /// None for anything but a JSON object whose "cmd" is a string.
    static std::optional<WebMessage> read(const QByteArray& json);

    /// "id": an integral number (also written as 7.0), else 0.
    qint64 id() const;
    /// A text field; none when it is missing or not a string.
    std::optional<QString> string(const QString& name) const;
    /// A text field, or "" when it is missing or not a string.
    QString text(const QString& name) const;
    /// "images": the list when every entry is a string, else an empty list.
    QJsonArray images() const;

    /// A key the page may save a setting under: 1 to 64 of the ASCII letters and digits, ".", "_"
    /// and "-".
    static bool isSettingKey(const QString& key);
};
