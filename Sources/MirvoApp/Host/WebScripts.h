#pragma once

// The scripts the host puts into the calculator page. Everything that carries data into a script
// (the host description, messages, reply texts) goes through a JSON serialiser, never through string
// pasting, so no text can end a literal early.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace WebScripts {

/// The document-start script: defines `window.PENDRA_HOST` from the description and the message
/// handler `window.webkit.messageHandlers.pendra.postMessage`. Messages wait in the page, in order,
/// until the channel script (`channel`) connects the handler to the web channel's object "pendra",
/// so an early "ready" is never lost.
QString bridge(const QByteArray& hostJSON);

/// The channel script: the web channel's library (`webChannelLibrary`, the source of qwebchannel.js)
/// and the connection of the handler the bridge defined, put in after the bridge and before the
/// page's scripts. The channel's first exchange with the host (the library asks for the host's
/// objects and waits for the answer) then runs while the page's files are fetched, so the page's
/// "ready" goes out the moment the page posts it. Put in once the document has been read, that
/// exchange came after the page's scripts had run, and their "ready" waited for two trips through the
/// host's busy main thread.
QString channel(const QByteArray& webChannelLibrary);

/// The forwarder of the page's script errors and unhandled promise rejections to "error" messages.
QString errorForwarder();

/// Calls `window.pendraReceive(<message as JSON>)` when the page defines it; the script's value says
/// whether it did (true) or not (false). None when the message cannot be written as JSON.
std::optional<QString> send(const QJsonObject& message);

/// "window.<function>(<id>, <["text"] as JSON>[0])": the page function gets the text as a plain
/// string whatever characters it holds.
QString reply(const QString& function, qint64 id, const QString& text);

/// Compact JSON text of an object (the form every script above uses).
QByteArray json(const QJsonObject& object);

} // namespace WebScripts
