#pragma once

#include <QStringList>

#include <optional>

/// How a program tells the one that started it that it runs: it names itself on a local channel that the starter
/// listens on. Only a process that really runs knows its number, so no other process's connection passes for its
/// word, and no stub's exit code either.
namespace platform {

/// The arguments "--probe CHANNEL" ask a program only to say on CHANNEL that it runs, and to end. It says so once its
/// libraries and its application object are there, and opens nothing of the booth's: no database, no lock, no window.
inline constexpr char probeOption[] = "--probe";

/// What the process with the number `processId` says when it runs.
QByteArray runningWord(qint64 processId);

/// Says on `channel` that this process runs. False when nobody takes the word within a few seconds.
bool sayRunning(const QString &channel);

/// The exit code of a program whose arguments (those after its name) ask for a probe, once it has answered; nothing
/// for any other start.
std::optional<int> answerProbe(const QStringList &arguments);

} // namespace platform
