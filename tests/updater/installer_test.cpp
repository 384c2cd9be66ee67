#include "platform/installation.h"
#include "platform/platform.h"
#include "support/files.h"
#include "support/outdated_booth.h"
#include "support/test_main.h"
#include "updater/archive.h"
#include "updater/installer.h"
#include "updater/program_list.h"
#include "updater/signature.h"
#include "updater/updater_paths.h"

#include <QRegularExpression>

namespace {

const QString updaterCopy = QFileInfo(platform::programPath(".", "tarv")).fileName();

// zip tidies the names it is given. Every entry holds "packed", uncompressed, and one written NAME=FILE the content of
// FILE; one named "link" is a link. Unless `list` is empty, the archive starts with that list.txt and the copy of
// Updater that it names, a stand-in.
QByteArray archiveOf(const QStringList &names, const QByteArray &list = ':' + updaterCopy.toUtf8())
{
    const char *program = "import io, sys, zipfile\n"
                          "data = io.BytesIO()\n"
                          "listed = sys.stdin.buffer.read()\n"
                          "with zipfile.ZipFile(data, 'w') as archive:\n"
                          "    if listed:\n"
                          "        archive.writestr('list.txt', listed)\n"
                          "    for name in sys.argv[1 if listed else 2:]:\n"
                          "        name, _, source = name.partition('=')\n"
                          "        entry = zipfile.ZipInfo(name)\n"
                          "        entry.external_attr = (0o120777 if name == 'link' else 0o100755) << 16\n"
                          "        archive.writestr(entry, open(source, 'rb').read() if source else 'packed')\n"
                          "sys.stdout.buffer.write(data.getvalue())\n";
    const QString copy = updaterCopy + '=' + hostPath(STAND_IN_PROGRAM);
    const ProgramRun run = runProgram(PYTHON_PROGRAM, QStringList{"-c", program, copy} + names, list);
    if (run.exitCode != 0)
        qFatal("Cannot pack: %s", run.errors.constData());
    return run.output;
}

// `archive` changed by `change`, Python that ends with a call of `write` and may call on these:
//   add(name, size)        appends an entry of `size` zero bytes, deflated
//   directory()            the bytes before the archive's directory, and the directory's records
//   write(body, records)   gives out the archive of these, by default as it is
QByteArray reworked(const QByteArray &archive, const QString &change)
{
    const QString program = R"(import io, struct, sys, zipfile
data = io.BytesIO(sys.stdin.buffer.read())
def add(name, size):
    with zipfile.ZipFile(data, 'a', zipfile.ZIP_DEFLATED) as archive:
        with archive.open(name, 'w', force_zip64=size >= 1 << 31) as entry:
            for left in range(size, 0, -(1 << 20)):
                entry.write(bytes(min(left, 1 << 20)))
def directory():
    raw = data.getvalue()
    end = raw.rfind(b'PK\x05\x06')
    count, size, offset = struct.unpack('<HII', raw[end + 10:end + 20])
    records, at = [], offset
    for _ in range(count):
        length = 46 + sum(struct.unpack('<HHH', raw[at + 28:at + 34]))
        records.append(bytearray(raw[at:at + length]))
        at += length
    return bytearray(raw[:offset]), records
def write(body=None, records=None):
    if body is None:
        body, records = directory()
    listing = b''.join(records)
    end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, len(records), len(records), len(listing), len(body), 0)
    sys.stdout.buffer.write(bytes(body) + listing + end)
)";
    const ProgramRun run = runProgram(PYTHON_PROGRAM, {"-c", program + change}, archive);
    if (run.exitCode != 0)
        qFatal("Cannot rework the archive: %s", run.errors.constData());
    return run.output;
}

// Programs that answer when Updater asks whether they start, as those of a release must, besides the copy.
QStringList programEntries()
{
    QStringList entries;
    for (const char *name : {"Tarvex", "Updater", "TarvexSetup"})
        entries << QFileInfo(platform::programPath(".", name)).fileName() + '=' + hostPath(STAND_IN_PROGRAM);
    return entries;
}

QString writeSigned(const Maker &maker, const QString &name, const QByteArray &content)
{
    const QString path = QDir::temp().filePath(name);
    writeFile(path, content);
    writeFile(path + ".minisig", maker.sign(name, content));
    return path;
}

Release writeRelease(const Maker &maker, const QByteArray &archive, const QByteArray &script,
                     const QString &version = "1.0.1")
{
    return {writeSigned(maker, Maker::archiveName(version), archive), writeSigned(maker, Maker::scriptName, script),
            version};
}

// The copy of Updater is tried out in the user's temporary folder, as by the update window.
UpdaterPaths temporaryFolder()
{
    return {platform::tempFolder().value()};
}

InstallResult install(const OutdatedBooth &booth, const QByteArray &archive,
                      const QByteArray &script = Maker::script("1.0.1"), const QString &version = "1.0.1")
{
    platform::FileLock lock;
    if (lock.take(booth.path(installation::databaseFile)) != platform::FileLock::Taken)
        qFatal("Cannot lock the database of %s", qUtf8Printable(booth.folder()));
    return installRelease(booth.folder(), writeRelease(booth.maker, archive, script, version), booth.maker.publicKey(),
                          temporaryFolder(), lock);
}

QByteArray signedContent(const QString &path, const QString &key, qint64 limit = 100)
{
    return readSigned(path, key, limit).value_or("unsigned");
}

// Another process of the same user, which gives the file's content to the first reader, and puts `replacement` in
// its place before that reader sees the end: a pipe where the file was, read like a file.
class ReplacedAfterReading
{
public:
    ReplacedAfterReading(const QString &path, const QString &replacement)
        : m_process(PYTHON_PROGRAM, {"-c",
                                     "import os, sys, threading\n"
                                     "path, replacement = sys.argv[1:]\n"
                                     "content = open(path, 'rb').read()\n"
                                     "os.remove(path)\n"
                                     "os.mkfifo(path)\n"
                                     "def give():\n"
                                     "    with open(path, 'wb') as pipe:\n"
                                     "        pipe.write(content)\n"
                                     "        os.replace(replacement, path)\n"
                                     "threading.Thread(target=give, daemon=True).start()\n"
                                     "print('ready', flush=True)\n"
                                     "sys.stdin.read()\n",
                                     path, replacement})
    {
        if (m_process.readLine() != "ready\n")
            qFatal("Cannot put a pipe in the place of %s", qUtf8Printable(path));
    }

private:
    HostProcess m_process;
};

} // namespace

class InstallerTest : public QObject
{
    Q_OBJECT

private slots:
    void aSignatureBindsContentNameAndKey()
    {
        const Maker maker;
        const QString path = writeSigned(maker, "new.zip", "content");
        const QByteArray good = readFile(path + ".minisig");
        QCOMPARE(signedContent(path, maker.publicKey()), "content");
        QCOMPARE(signedContent(path, maker.publicKey(), 7), "content");
        QCOMPARE(signedContent(path, maker.publicKey(), 6), "unsigned");
        for (const QString &key : {QString(), maker.publicKey().chopped(4), Maker().publicKey()})
            QCOMPARE(signedContent(path, key), "unsigned");

        const QByteArray signatures[] = {
            "",
            "<html>Not found</html>",
            good.chopped(10),
            maker.sign("new.zip", "other content"),
            maker.sign("new.zip.old", "content"),
            maker.sign("old.zip", "content").replace("file:old.zip", "file:new.zip"),
        };
        for (const QByteArray &signature : signatures) {
            writeFile(path + ".minisig", signature);
            QVERIFY2(signedContent(path, maker.publicKey()) == "unsigned", signature);
        }
        writeFile(path + ".minisig", QByteArray(good).replace("\n", "\r\n"));
        QCOMPARE(signedContent(path, maker.publicKey()), "content");
    }

    // What is installed and run is what was checked, whatever lies at the files' paths once they have been read.
    void filesReplacedAfterTheirCheckAreNeitherInstalledNorRun()
    {
        const OutdatedBooth booth;
        QVERIFY(backUpInstallation(booth.folder()));
        const Release release = writeRelease(booth.maker, archiveOf(programEntries()), Maker::script("1.0.1"));
        const QByteArray planted = archiveOf(programEntries() << "planted");
        writeFile(release.archive + ".planted", planted);
        writeFile(release.script + ".planted", Maker::script("1.0.1", {"create table Planted (x)"}));
        {
            const ReplacedAfterReading archive(release.archive, release.archive + ".planted");
            const ReplacedAfterReading script(release.script, release.script + ".planted");
            platform::FileLock lock;
            QCOMPARE(lock.take(booth.path(installation::databaseFile)), platform::FileLock::Taken);
            QCOMPARE(installRelease(booth.folder(), release, booth.maker.publicKey(), temporaryFolder(), lock),
                     InstallResult::Installed);
        }
        QCOMPARE(readFile(release.archive), planted);
        QCOMPARE(namesIn(booth.folder()).filter("planted"), QStringList());
        QCOMPARE(booth.sql("select name from sqlite_master where name = 'Planted'"), QStringList());
        QCOMPARE(booth.version(), "1.0.1");
    }

    void theBackupIsAnExactCopyInPlaceOfTheLastOne()
    {
        const OutdatedBooth booth;
        QVERIFY(QDir(booth.folder()).mkpath("empty/inner"));
        QVERIFY(QFile::link(booth.folder(), booth.path("loop")) && QFile::link("/nowhere", booth.path("broken")));
        writeFile(booth.backup() + "/stale", "");
        const QStringList userData = OutdatedBooth::userFiles() << "database.sqlite-journal";
        writeFile(booth.path("database.sqlite-journal"), "");
        for (const QString &name : userData)
            shareWithEveryone(booth.path(name));
        QVERIFY(backUpInstallation(booth.folder()));

        // Beside the installation, whatever the folder there allows, the user's data is the user's alone.
        for (const QString &name : userData) {
            QVERIFY2(readableByOwnerAlone(booth.backup() + '/' + name), qUtf8Printable(name));
            QVERIFY(platform::restrictToOwner(booth.path(name)));
        }
        QCOMPARE(fingerprintOf(booth.backup()), fingerprintOf(booth.folder()));
    }

    // Windows opens a file by its short name too.
    void theUsersDataIsKeptHoweverTheArchiveSpellsIt()
    {
        const OutdatedBooth booth;
        const QStringList documents = booth.documents();
        QVERIFY(backUpInstallation(booth.folder()));
        const QByteArray archive =
            archiveOf(programEntries()
                      + QStringList{"DataBase.SQLite", "database.sqlite-journal", "XLSFiles/თვიური.xlsx",
                                    "Backup Database/new", "gasagzavni/new", "help/database.sqlite",
                                    shortNameOf(booth.path("backup database")) + "/database01.01.2099.sqlite",
                                    shortNameOf(booth.path("gasagzavni")) + "/planted.xlsx",
                                    shortNameOf(booth.path("database.sqlite"))});
        const InstallResult result = install(booth, archive);
        QCOMPARE(booth.documents(), documents);
        QCOMPARE(result, InstallResult::Installed);

        QStringList names = {"XLSFiles", "backup database", "database.sqlite", "gasagzavni",
                             "help",     "list.txt",        updaterCopy};
        for (const QString &program : programEntries())
            names << program.section('=', 0, 0);
        names.sort();
        QCOMPARE(namesIn(booth.folder()), names);
        QCOMPARE(readFile(booth.path("help/database.sqlite")), "packed");
        QCOMPARE(booth.version(), "1.0.1");
    }

    // There is no backup here, so anything that was removed would stay away.
    void aBadReleaseIsRefusedBeforeAnythingIsRemoved()
    {
        const OutdatedBooth booth;
        const QStringList before = fingerprintOf(booth.beside(""));
        const QStringList hostile = {"../out", "a/../../out", "..\\out", booth.beside("out"), "C:/out", "link"};
        // Each entry is written as Windows opens it, as in list.txt, so that it lands where it was checked.
        const QStringList misspelt = {"./database.sqlite", "database.sqlite. ", ".//XLSFiles/new",
                                      "help\\database.sqlite"};
        const QStringList unopened = {"Backup Database\\new", "plugins/nul.dll", "Tarvex:stream", "a|b"};
        for (const QString &name : hostile + misspelt + unopened)
            QCOMPARE(install(booth, archiveOf({"Tarvex", name})), InstallResult::Failed);
        QCOMPARE(install(booth, "no archive"), InstallResult::Failed);

        // Each list would lead the next update's copy of Updater astray, or leave it without a file it needs.
        const QString backup = "backup database/database14.03.2024.sqlite";
        const QString alias = shortNameOf(booth.path("backup database"));
        const QString aliasedBackup = alias + '/' + backup.section('/', 1);
        const QString unfitLists[] = {
            "../../../../../../escape:" + updaterCopy,
            "../ტარვექსი:" + updaterCopy + "*../ტარვექსი/database.sqlite",
            ":" + updaterCopy + "*" + booth.path("Tarvex"),
            ":" + updaterCopy + "*..\\Tarvex",
            ":" + updaterCopy + "*Tarvex.",
            "backup database:" + updaterCopy + "*" + backup,
            alias + ":" + updaterCopy + "*" + aliasedBackup,
            ":" + updaterCopy + "*plugins/new",
            ":" + updaterCopy + "*Qt5Xml.dll",
            updaterCopy + ":" + updaterCopy,
            "Tarvex/inner:" + updaterCopy,
            "plugins*PLUGINS:" + updaterCopy + "*plugins/new",
            ":" + updaterCopy + "*Tarvex*Tarvex",
            ":Tarvex",
            "Tarvex",
        };
        // Refused for the list, and not for an entry of the archive.
        for (const QString &list : unfitLists) {
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Update refused: (the release has no )?list\\.txt "));
            QVERIFY2(install(booth, archiveOf({"Tarvex", "plugins/new", backup, aliasedBackup}, list.toUtf8()))
                         == InstallResult::Failed,
                     qPrintable(list));
        }
        QCOMPARE(install(booth, archiveOf({updaterCopy, "Tarvex"}, {})), InstallResult::Failed);

        const QByteArray archive = archiveOf({"Tarvex"});
        QCOMPARE(install(booth, archive, Maker::script("1.0.1"), "1.0.2"), InstallResult::Failed);
        QCOMPARE(install(booth, archive, Maker::script("0.9.0"), "0.9.0"), InstallResult::Failed);
        QCOMPARE(fingerprintOf(booth.beside("")), before);
    }

    // A signed release may still be a mistake. There is no backup here, so anything that was removed would stay away.
    void aReleaseBeyondItsBoundsIsRefusedBeforeAnythingIsRemoved_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<qint64>("freeSpace");
        QTest::addColumn<QString>("logged");
        const auto row = [](const char *name, const QByteArray &archive, const QString &logged,
                            qint64 freeSpace = qint64(1) << 50) {
            QTest::newRow(name) << archive << freeSpace << logged;
        };
        const QByteArray release = archiveOf(programEntries());

        row("300 names for the bytes of one entry", reworked(release, R"(
add('big', 1 << 20)
body, records = directory()
big = records[-1]
write(body, records + [big[:-3] + b'%03d' % copy for copy in range(300)])
)"),
            "entries of the archive share bytes");
        row("an entry inside another", reworked(release, R"(
inner = io.BytesIO()
with zipfile.ZipFile(inner, 'w', zipfile.ZIP_DEFLATED) as archive:
    archive.writestr('inside', bytes(1 << 20))
raw = inner.getvalue()
start = raw.rfind(b'PK\x01\x02')
with zipfile.ZipFile(data, 'a') as archive:
    archive.writestr('around', raw[:start])
body, records = directory()
record = bytearray(raw[start:raw.rfind(b'PK\x05\x06')])
record[42:46] = struct.pack('<I', struct.unpack('<I', records[-1][42:46])[0] + 30 + len('around'))
write(body, records + [record])
)"),
            "entries of the archive share bytes");
        // The sizes that an entry's headers give are what its checksum is checked against.
        row("headers that understate a size", reworked(release, R"(
add('lying', 1 << 20)
body, records = directory()
header = struct.unpack('<I', records[-1][42:46])[0]
records[-1][24:28] = body[header + 22:header + 26] = struct.pack('<I', 1000)
write(body, records)
)"),
            "lying is damaged in the archive");
        row("more entries than a release may hold",
            reworked(release, QString(R"(
with zipfile.ZipFile(data, 'a') as archive:
    for entry in range(%1):
        archive.writestr('e%d' % entry, '')
write()
)")
                                  .arg(mostArchiveEntries)),
            "the archive holds more than " + QString::number(mostArchiveEntries) + " entries");
        row("more bytes than a release may hold",
            reworked(release, QString("add('big', %1)\nwrite()\n").arg(largestExtraction + 1)),
            "the archive holds more than " + QString::number(largestExtraction >> 20) + " MiB");

        QByteArray folders;
        for (int folder = 0; folders.size() <= largestProgramList; ++folder)
            folders += 'f' + QByteArray::number(folder) + '*';
        row("a list longer than a list", archiveOf(programEntries(), folders + ':' + updaterCopy.toUtf8()),
            "the release has no list.txt of at most " + QString::number(largestProgramList >> 10)
                + " KiB with a file section");

        // Room for two of its four programs.
        row("a disk without room for it", release, "the release takes [0-9]+ bytes, and the disk has [0-9]+ free",
            2 * QFileInfo(STAND_IN_PROGRAM).size());
    }

    void aReleaseBeyondItsBoundsIsRefusedBeforeAnythingIsRemoved()
    {
        QFETCH(QByteArray, archive);
        QFETCH(qint64, freeSpace);
        QFETCH(QString, logged);
        const OutdatedBooth booth;
        const QStringList before = fingerprintOf(booth.beside(""));
        const Release release = writeRelease(booth.maker, archive, Maker::script("1.0.1"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Update refused: " + logged + '$'));
        const platform::FileLock lock;
        QCOMPARE(installRelease(booth.folder(), release, booth.maker.publicKey(), temporaryFolder(), lock,
                                longestDatabaseStep, freeSpace),
                 InstallResult::Failed);
        QCOMPARE(fingerprintOf(booth.beside("")), before);
    }

    void aFailedExtractionPutsBackTheProgramsAndOnlyThem()
    {
        const OutdatedBooth booth;
        writeFile(booth.beside("outside/kept"), "kept");
        QVERIFY(QFile::link(booth.beside("outside"), booth.path("plugins/link")));
        QVERIFY(QFile::link(booth.beside("outside"), booth.path("link")));
        QVERIFY(backUpInstallation(booth.folder()));

        // Changes that the backup lacks show whether the restore copies the user's data.
        booth.sql("create table Later (x)");
        writeFile(booth.path("XLSFiles/თვიური.xlsx"), "later");
        writeFile(booth.path("database.sqlite-journal"), "");
        const QStringList before = fingerprintOf(booth.beside(""));

        const QByteArray archives[] = {
            archiveOf({"new", "Tarvex", "Tarvex/in a file"}),
            archiveOf({"Tarvex"}).replace("packed", "broken"),
            archiveOf({"database.sqlite"}, {}),
        };
        for (const QByteArray &archive : archives) {
            QCOMPARE(install(booth, archive), InstallResult::Failed);
            QCOMPARE(fingerprintOf(booth.beside("")), before);
        }
    }

    // A program that is still in use is one file that cannot be put back.
    void aRestorePutsBackAllThatItCan()
    {
        const OutdatedBooth booth;
        writeFile(booth.path("plugins/deeper/later.so"), "old");
        QVERIFY(backUpInstallation(booth.folder()));
        const QStringList before = fingerprintOf(booth.folder());
        const Uncopyable held(booth.backup() + "/plugins/a-held.so");

        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Cannot copy .*/plugins/a-held\\.so: "));
        const QByteArray archive = archiveOf({"plugins/old.so", "plugins/deeper/later.so"});
        QCOMPARE(install(booth, archive, Maker::script("1.0.1", {"oops"})), InstallResult::RestoreFailed);
        QCOMPARE(fingerprintOf(booth.folder()), before);
    }

    // On Windows a program that the cashier starts while its update runs cannot be removed, and then cannot be put
    // back either: that counts only when it differs from the backup.
    void aRestoreReportsOnlyWhatItCouldNotPutBack()
    {
#ifdef Q_OS_WIN
        const OutdatedBooth booth;
        QVERIFY(backUpInstallation(booth.folder()));
        const QStringList before = fingerprintOf(booth.folder());
        const QByteArray archive = archiveOf(programEntries());
        {
            const InUse tarvex(platform::programPath(booth.folder(), "Tarvex"));
            QCOMPARE(install(booth, archive), InstallResult::Failed);
        }
        QCOMPARE(fingerprintOf(booth.folder()), before);

        writeFile(booth.path("plugins/old.so"), "changed since the backup");
        const InUse changed(booth.path("plugins/old.so"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Cannot copy .*/plugins/old\\.so: cannot remove "));
        QCOMPARE(install(booth, archive), InstallResult::RestoreFailed);
#else
        QSKIP("Linux removes the file of a running program");
#endif
    }

    void theRestoreReplacesAFileThatTookTheNameOfAFolder()
    {
        const OutdatedBooth booth;
        QVERIFY(backUpInstallation(booth.folder()));
        const QStringList before = fingerprintOf(booth.folder());
        const QString tarvex = QFileInfo(platform::programPath(".", "Tarvex")).fileName();
        const QByteArray archive = archiveOf({"plugins", tarvex + "/inner"});
        QCOMPARE(install(booth, archive, Maker::script("1.0.1", {"oops"})), InstallResult::Failed);
        QCOMPARE(fingerprintOf(booth.folder()), before);

        removeBackup(booth.folder());
        QCOMPARE(install(booth, archive, Maker::script("1.0.1", {"oops"})), InstallResult::RestoreFailed);
    }
};

TARVEX_TEST_MAIN(InstallerTest)
#include "installer_test.moc"
