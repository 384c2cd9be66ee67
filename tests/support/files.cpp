#include "support/files.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("Cannot write %s", qUtf8Printable(path));
}

void writeRecordingProgram(const QString &path)
{
    writeFile(path, "#!/bin/sh\n"
                    "for argument; do printf '[%s]' \"$argument\"; done >\"$0.starting\"\n"
                    "mv \"$0.starting\" \"$0.started\"\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

ProgramRun runProgram(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop, &QEventLoop::quit);
    process.start(program, arguments);
    if (!process.waitForStarted())
        qFatal("Cannot start %s", qUtf8Printable(program));
    process.write(input);
    process.closeWriteChannel();
    loop.exec();

    const int exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {exitCode, process.readAllStandardOutput(), process.readAllStandardError()};
}
