#pragma once

// The one crossing between the core's UTF-8 std::string and Qt's QString. Every page and control
// converts here, so no call site guesses an encoding (QString::fromStdString and toStdString are
// UTF-8 too, but going through these keeps the crossing searchable and the optional and list forms
// consistent).

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline QString toQString(const std::string& utf8) {
    return toQString(std::string_view(utf8));
}

inline QString toQString(const char* utf8) {
    return QString::fromUtf8(utf8);
}

inline std::optional<QString> toQString(const std::optional<std::string>& utf8) {
    if (!utf8) {
        return std::nullopt;
    }
    return toQString(*utf8);
}

inline QStringList toQStringList(const std::vector<std::string>& texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const auto& text : texts) {
        list.append(toQString(text));
    }
    return list;
}

inline std::string toStdString(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

inline std::optional<std::string> toStdString(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    return toStdString(*text);
}
