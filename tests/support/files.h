#pragma once

#include <QStringList>

/// Empty for a file that is not there.
QByteArray readFile(const QString &path);

/// Creates the folders on the way.
void writeFile(const QString &path, const QByteArray &content);

/// A stand-in for a program: a shell script that writes its arguments, each in brackets, into PATH.started.
void writeRecordingProgram(const QString &path);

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

/// Runs a program to its end. The event loop keeps turning, so the test's own servers can answer it.
ProgramRun runProgram(const QString &program, const QStringList &arguments, const QByteArray &input = {});
