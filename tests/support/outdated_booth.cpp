#include "support/outdated_booth.h"

#include "platform/installation.h"
#include "platform/platform.h"
#include "setup/first_database.h"
#include "support/files.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>

namespace {

QString describe(const QFileInfo &entry)
{
    if (entry.isSymLink())
        return "-> " + entry.symLinkTarget();
    const QByteArray content = entry.isDir() ? QByteArray() : readFile(entry.filePath());
    return QString::number(entry.permissions(), 16) + ' '
           + QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
}

// Hashing the cashier's password is slow on purpose, so it is done once for all booths.
QByteArray firstDatabase()
{
    const QTemporaryDir folder;
    if (!createFirstDatabase(folder.path(), {{setting::version, "1.0.0"}}, {"nino", "secret", {}}))
        qFatal("Cannot make a database");
    return readFile(folder.filePath(installation::databaseFile));
}

void sameTimeAs(const QString &path, const QString &model)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)
        || !file.setFileTime(QFileInfo(model).lastModified(), QFileDevice::FileModificationTime))
        qFatal("Cannot give %s the time of %s", qUtf8Printable(path), qUtf8Printable(model));
}

} // namespace

QStringList fingerprintOf(const QString &folder)
{
    QStringList lines;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        lines << QDir(folder).relativeFilePath(path) + ' ' + describe(entries.fileInfo());
    }
    lines.sort();
    return lines;
}

OutdatedBooth::OutdatedBooth()
{
    static const QByteArray database = firstDatabase();
    writeFile(path(installation::databaseFile), database);
    sql("update information set settingvalue = '" + maker.host() + "' where settingname = 'WebHost'");
    sql("update information set settingvalue = '" + maker.publicKey() + "' where settingname = 'UpdatePublicKey'");
    writeFile(path("backup database/database14.03.2024.sqlite"), database);
    writeFile(path("XLSFiles/თვიური.xlsx"), "monthly");
    writeFile(path("gasagzavni/კვარტალური.xlsx"), "quarterly");

    writeRecordingProgram(platform::programPath(folder(), "Tarvex"));
    // What Updater takes into the temporary folder.
    const QByteArray copyName = QFileInfo(platform::programPath(".", "tarv")).fileName().toUtf8();
    writeFile(platform::programPath(folder(), "tarv"), "the copy of Updater");
    // As when the build has just linked Updater: an install of the booth must not take the stand-in for the copy.
    sameTimeAs(platform::programPath(folder(), "tarv"), UPDATER_PROGRAM);
    writeFile(path("list.txt"), "plugins:" + copyName + "*plugins/old.so");
    writeFile(path(".hidden"), "old");
    writeFile(path("plugins/old.so"), "old");

    writeFile(newPrograms() + "/plugins/ახალი.so", "new");
    const QString next = platform::programPath(newPrograms(), "Tarvex");
    writeRecordingProgram(next);
    writeFile(next, readFile(next) + "# the next version\n");
    // Each program of a release must answer when Updater asks whether it starts.
    for (const char *program : {"Updater", "tarv", "TarvexSetup"})
        writeRecordingProgram(platform::programPath(newPrograms(), program));
    writeFile(newPrograms() + "/list.txt", "plugins:" + copyName + "*plugins/ახალი.so");
}

// The ones that the constructor writes.
QStringList OutdatedBooth::userFiles()
{
    return {installation::databaseFile, "backup database/database14.03.2024.sqlite", "XLSFiles/თვიური.xlsx",
            "gasagzavni/კვარტალური.xlsx"};
}

QStringList OutdatedBooth::sql(const QString &statement) const
{
    QSqlDatabase database = addDatabase(path(installation::databaseFile));
    QStringList values;
    const auto done = execute(database, statement, {}, [&](const Row &row) { values << row[0].toString(); });
    if (!done)
        qFatal("%s: %s", qUtf8Printable(statement), qUtf8Printable(done.error().text));
    database.close();
    return values;
}

QString OutdatedBooth::version() const
{
    return sql("select settingvalue from information where settingname = 'Version'").value(0);
}

QStringList OutdatedBooth::documents() const
{
    return fingerprintOf(path(installation::backupFolder)) + fingerprintOf(path(installation::workbookFolder))
           + fingerprintOf(path(installation::outboxFolder));
}

bool OutdatedBooth::takeRestart() const
{
    QFile record(path("Tarvex.started"));
    return record.exists() && record.size() == 0 && record.remove();
}
