#pragma once

#include <QStringList>

#include <functional>
#include <optional>

class QLocalSocket;

/// How a program tells the one that started it that it runs, and of which version: it says so on a local channel that
/// the starter listens on. Any process of the user that learns the channel's name can write there, so the starter
/// believes only the process that the system names as the writer.
namespace platform {

/// The arguments "--probe CHANNEL" ask a program only to say on CHANNEL that it runs, and to end. It opens nothing of
/// the booth's: no database, no lock, no window.
inline constexpr char probeOption[] = "--probe";

/// How long either side of a channel waits for the other to take or to give the word.
inline constexpr int answerTime = 2000;

/// What a program of `version` says when it runs.
QByteArray runningWord(const QString &version);

/// The version in a word that a program said; nothing for anything else.
std::optional<QString> versionInWord(const QByteArray &word);

/// The longest word that is read.
inline constexpr int longestWord = 64;

/// Says on `channel` that this program, of `version`, runs. False when nobody takes the word in time.
bool sayRunning(const QString &channel, const QString &version);

/// The exit code of a program whose arguments (those after its name) ask for a probe, once it has answered; nothing
/// for any other start. Qt loads its SQL driver and its plug-ins only when they are first used, so a program answers
/// only once `problem` has used what its work needs: when it names a problem, the program says nothing, logs why
/// and fails.
std::optional<int> answerProbe(const QStringList &arguments, const QString &version,
                               const std::function<QString()> &problem);

/// Why the SQLite driver does not open a database in memory; empty when it does.
QString sqliteProblem();

} // namespace platform
