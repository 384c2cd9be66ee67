#pragma once

#include <QStringList>

#include <optional>

/// What the operating system provides. Every path is written with "/".
namespace platform {

/// The file of the program `name` in `folder`, with ".exe" where the system wants one.
QString programPath(const QString &folder, const QString &name);

/// Starts a program that outlives this one and inherits its working directory.
bool startDetached(const QString &program, const QStringList &arguments = {});

/// A secret as text that only the current user of this machine can turn back.
std::optional<QString> protectSecret(const QString &secret);

/// The secret behind a stored text. A text that was never protected is its own secret. One that was protected for
/// somebody else reads as empty, so that the user is asked for it again.
QString revealSecret(const QString &stored);

/// Makes a file readable and writable by the current user alone: its mode on Linux, its access list on Windows.
bool restrictToOwner(const QString &path);

/// A temporary folder that belongs to the current user alone, without a trailing "/".
std::optional<QString> tempFolder();

/// Whether two paths open the same file or folder, however each is spelt: on Windows letter case, short names and
/// trailing dots lead to the same one. False when either is not there.
bool isSameFile(const QString &one, const QString &other);

/// Whether `path` is `folder` or lies below it, decided by what the two open, however they are spelt.
bool isWithin(const QString &path, const QString &folder);

/// The user's own Documents/Tarvex, made if it is missing, for what the booth keeps outside its installation.
QString documentsFolder();

/// An unused, time-stamped name in documentsFolder, for a print job that goes to a file.
QString newPdfPath();

bool inputIsTerminal();
void setInputEcho(bool on);

/// A line of standard input, as typed at the terminal or written into a pipe in UTF-8; nothing once the input has
/// ended.
std::optional<QString> readInputLine();
void writeError(const QString &text);

/// Sends the log (qDebug and its kin) to standard error, as the terminal that the program was started from shows it.
/// On Windows a program with a window has that only when it asks: its standard error if one was handed to it, or
/// else the console of the program that started it.
void logToStartingTerminal();

} // namespace platform
