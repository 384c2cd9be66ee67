#pragma once

#include <QStringList>

/// Empty for a file that is not there.
QByteArray readFile(const QString &path);

/// Creates the folders on the way.
void writeFile(const QString &path, const QByteArray &content);

/// A stand-in for a program at `path`, with ".exe" on Windows: it writes its arguments, each in brackets, into
/// NAME.started beside itself, NAME being `path` without ".exe", and its working folder into the file that the
/// environment's STAND_IN_FOLDER names, if any.
void writeRecordingProgram(const QString &path);

/// A program of this machine's own by its name, such as "pdfinfo". A Windows test runs under Wine, and finds it by its
/// path on the drive that Wine gives this machine's files.
QString hostProgram(const QString &name);

/// A path as this machine's own programs see it: a Windows test's paths are turned into those of this machine.
QString hostPath(const QString &path);

/// Whether nobody but the current user may open the file: by its mode on Linux, by its access list on Windows.
bool readableByOwnerAlone(const QString &path);

/// The names in a folder, hidden ones included, sorted.
QStringList namesIn(const QString &folder);

struct ProgramRun
{
    int exitCode;
    QByteArray output;
    QByteArray errors;
};

/// Runs a program to its end. The event loop keeps turning, so the test's own servers can answer it. A program given by
/// its name alone is one of this machine's own.
ProgramRun runProgram(const QString &program, const QStringList &arguments, const QByteArray &input = {});
