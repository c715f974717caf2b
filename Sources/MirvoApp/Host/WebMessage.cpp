/*
 * Turns JSON text into a message and reads its fields on demand. read() checks only the outer
 * object and "cmd"; the other fields stay as parsed JSON, and each accessor checks the type when
 * it is called.
 */
#include "MirvoApp/Host/WebMessage.h"

#include <QJsonDocument>

#include <algorithm>
#include <cmath>

std::optional<WebMessage> WebMessage::read(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // An array is also a valid document, so parsing without an error is not enough.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject fields = document.object();
    const QJsonValue command = fields.value(QStringLiteral("cmd"));
    // A missing key yields an undefined value, which fails this test just as a number does.
    if (!command.isString()) {
        return std::nullopt;
    }
    return WebMessage{command.toString(), fields};
}

qint64 WebMessage::id() const {
    const QJsonValue id = fields.value(QStringLiteral("id"));
    if (!id.isDouble()) {
        return 0;
    }
    // For example, 7.0 equals its floor and gives 7, while 7.5 differs from its floor 7 and gives
    // 0.
    const double number = id.toDouble();
    // Only integers a JavaScript number holds exactly; anything else counts as no id.
    if (!std::isfinite(number) || number != std::floor(number) || std::abs(number) > 9007199254740992.0) {
        return 0;
    }
    return static_cast<qint64>(number);
}

std::optional<QString> WebMessage::string(const QString& name) const {
    const QJsonValue value = fields.value(name);
    if (!value.isString()) {
        return std::nullopt;
    }
    return value.toString();
}

QString WebMessage::text(const QString& name) const {
    // This merges a missing field with an empty one; string() keeps them apart.
    return string(name).value_or(QString());
}

QJsonArray WebMessage::images() const {
    const QJsonValue value = fields.value(QStringLiteral("images"));
    if (!value.isArray()) {
        return {};
    }
    const QJsonArray images = value.toArray();
    // One entry of another type empties the whole list: ["a", 5] gives [].
    if (!std::all_of(images.begin(), images.end(),
                     [](const QJsonValue& entry) { return entry.isString(); })) {
        return {};
    }
    return images;
}

bool WebMessage::isSettingKey(const QString& key) {
    if (key.isEmpty() || key.size() > 64) {
        return false;
    }
    // Explicit ranges keep out letters beyond ASCII, such as "é", which QChar::isLetter() would
    // accept.
    return std::all_of(key.cbegin(), key.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
               u == u'.' || u == u'_' || u == u'-';
    });
}
