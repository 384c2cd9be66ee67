#include "platform/platform.h"
#include "support/files.h"
#include "support/held_database.h"
#include "support/test_main.h"
#ifndef Q_OS_WIN
#include "platform/native.h"
#include "support/mounted_view.h"
#endif

#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#ifdef Q_OS_WIN
#include <windows.h>

#include <sddl.h>

#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
// The standard input becomes the reading end of a pipe, for the C library and for the system alike.
int pipeIntoInput()
{
    int ends[2] = {};
    if (_pipe(ends, 4096, _O_BINARY) != 0 || _dup2(ends[0], 0) != 0)
        qFatal("Cannot make a pipe the standard input");
    _close(ends[0]);
    SetStdHandle(STD_INPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(0)));
    return ends[1];
}
#else
int pipeIntoInput()
{
    int ends[2] = {};
    if (pipe(ends) != 0 || dup2(ends[0], STDIN_FILENO) != STDIN_FILENO)
        qFatal("Cannot make a pipe the standard input");
    close(ends[0]);
    return ends[1];
}
#endif

void writeAndClose(int end, const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    const bool written = _write(end, bytes.constData(), unsigned(bytes.size())) == bytes.size();
    _close(end);
#else
    const bool written = write(end, bytes.constData(), size_t(bytes.size())) == bytes.size();
    close(end);
#endif
    if (!written)
        qFatal("Cannot write into the pipe");
}

} // namespace

class PlatformTest : public QObject
{
    Q_OBJECT

private slots:
    void aSecretOpensOnlyUnderTheKeyOfItsUser()
    {
        const QString secret = "საიდუმლო 1";
        const QString stored = platform::protectSecret(secret).value();
        QVERIFY(!stored.contains(secret));
        QVERIFY(stored != platform::protectSecret(secret));
        QCOMPARE(platform::revealSecret(stored), secret);
        QCOMPARE(platform::revealSecret(stored.chopped(8)), "");
        QCOMPARE(platform::revealSecret("never protected"), "never protected");

#ifndef Q_OS_WIN
        const QString key = QDir::homePath() + "/.config/Tarvex/secret.key";
        QCOMPARE(QFile::permissions(key) & 0x77, 0);
        QVERIFY(QFile::remove(key));
        QCOMPARE(platform::revealSecret(stored), "");
        QVERIFY(platform::protectSecret("makes another key"));
        QCOMPARE(platform::revealSecret(stored), "");
#endif
    }

#ifdef Q_OS_WIN
    void theTemporaryFolderIsTheUsersOwn()
    {
        const QString folder = platform::tempFolder().value();
        QCOMPARE(folder, QDir::tempPath());
        QVERIFY(!folder.contains('\\') && !folder.endsWith('/'));
        QVERIFY(QFileInfo(folder).isDir());
    }
#else
    void theTemporaryFolderIsPrivateOrRefused()
    {
        const QString folder = platform::tempFolder().value();
        QVERIFY(folder.startsWith(QDir::tempPath()));
        QCOMPARE(QFile::permissions(folder) & 0x77, 0);

        // Only root can give a folder away.
        if (chown(QFile::encodeName(folder), geteuid() + 1, gid_t(-1)) == 0)
            QVERIFY(!platform::tempFolder());

        QVERIFY(QDir().rmdir(folder));
        QVERIFY(QFile::link(QDir::homePath(), folder));
        QVERIFY(!platform::tempFolder());
    }
#endif

    void aDetachedProgramGetsItsArgumentsUnchanged()
    {
        const QString name = QDir::homePath() + "/ჯიხური 1/Patchbase";
        const QString program = platform::programPath(QFileInfo(name).path(), "Patchbase");
        QVERIFY(!platform::startDetached(program));
        writeRecordingProgram(program);
        // Backslashes count double only before a quote, as in the last folder of a path.
        const QStringList arguments = {
            "", "ორი \"words\"", "a\\\"b", "a\\\\\"b", "C:\\a folder\\", "\\\\server\\share", "\""};
        QVERIFY(platform::startDetached(program, arguments));
        QTRY_COMPARE(QString(readFile(name + ".started")), '[' + arguments.join("][") + ']');
    }

    void aWatchedProgramTellsWhenAndHowItEnded()
    {
        const QTemporaryDir folder;
        QVERIFY(!platform::StartedProgram(folder.filePath("missing"), {}).isStarted());

        const QString file = folder.filePath("database.sqlite");
        writeFile(file, "data");
        platform::StartedProgram running(LOCK_HOLDER_PROGRAM, {file, "1000"});
        QVERIFY(running.isStarted());
        QCOMPARE(running.exitCode(), std::nullopt);
        QCOMPARE(running.exitCode(30000), 0);
        QCOMPARE(platform::StartedProgram(LOCK_HOLDER_PROGRAM, {folder.filePath("missing")}).exitCode(30000), 3);
    }

    void aFileIsHeldByOneProcessUnderEveryNameUntilItEnds()
    {
        const QTemporaryDir parent;
        const QString folder = parent.filePath("Booth of Tarvex");
        const QString file = folder + "/database.sqlite";
        QVERIFY(QDir().mkdir(folder) && QDir().mkdir(parent.filePath("other")));
        writeFile(file, "data");
        writeFile(parent.filePath("other/database.sqlite"), "data");
        QStringList spellings = {file, parent.filePath("other/../Booth of Tarvex/database.sqlite")};
        hardLink(file, parent.filePath("hard.sqlite"));
        spellings << parent.filePath("hard.sqlite");
#ifdef Q_OS_WIN
        spellings << file.toUpper() << parent.filePath(shortNameOf(folder)) + "/database.sqlite" << file + '.';
        QVERIFY(shortNameOf(folder) != "Booth of Tarvex");
#else
        QVERIFY(QFile::link(file, parent.filePath("symbolic.sqlite")));
        spellings << parent.filePath("symbolic.sqlite");
#endif
        HeldDatabase holder(file);
        for (const QString &spelling : qAsConst(spellings))
            QVERIFY2(platform::FileLock().take(spelling) == platform::FileLock::HeldElsewhere, qPrintable(spelling));
        platform::FileLock other;
        QCOMPARE(other.take(parent.filePath("other/database.sqlite")), platform::FileLock::Taken);
        for (const QString &unopened : {parent.filePath("missing"), folder})
            QCOMPARE(platform::FileLock().take(unopened), platform::FileLock::CannotOpen);

        // Whoever holds it, no other process takes it until it is let go.
        holder.kill();
        platform::FileLock lock;
        QCOMPARE(lock.take(file), platform::FileLock::Taken);
        QCOMPARE(platform::StartedProgram(LOCK_HOLDER_PROGRAM, {file, "0"}).exitCode(30000), 2);
        lock.release();
        QCOMPARE(platform::StartedProgram(LOCK_HOLDER_PROGRAM, {file, "0"}).exitCode(30000), 0);
    }

    // As a backup restored by hand: the file renamed over the locked one takes its path, and a lock of its own that
    // anybody may take. The locked file is held under the names that still lead to it.
    void aLockHoldsItsFileAndNotThePathThatLedToIt()
    {
        const QTemporaryDir folder;
        const QString file = folder.filePath("database.sqlite");
        const QString restored = folder.filePath("restored.sqlite");
        writeFile(file, "data");
        writeFile(restored, "data");
        hardLink(file, folder.filePath("hard.sqlite"));
        platform::FileLock lock;
        QVERIFY(!lock.holds(file));
        QCOMPARE(lock.take(file), platform::FileLock::Taken);
        QVERIFY(lock.holds(folder.filePath("./database.sqlite")) && lock.holds(folder.filePath("hard.sqlite")));
        QVERIFY(!lock.holds(restored) && !lock.holds(folder.filePath("missing")));

        renameOver(restored, file);
        QVERIFY(!lock.holds(file));
        QVERIFY(lock.holds(folder.filePath("hard.sqlite")));
        QCOMPARE(platform::FileLock().take(file), platform::FileLock::Taken);
        lock.release();
        QVERIFY(!lock.holds(folder.filePath("hard.sqlite")));
    }

#ifndef Q_OS_WIN
    void onlyTheLocksOfADiskOrOfMemoryAreKnownToHold_data()
    {
        QTest::addColumn<quint32>("type");
        QTest::addColumn<bool>("holds");
        const QVector<QPair<const char *, quint32>> local = {
            {"ext4", 0xEF53}, {"xfs", 0x58465342},   {"btrfs", 0x9123683E}, {"zfs", 0x2FC12FC1},
            {"fat", 0x4D44},  {"exfat", 0x2011BAB0}, {"ntfs3", 0x5346544E}, {"tmpfs", 0x01021994},
        };
        const QVector<QPair<const char *, quint32>> elsewhere = {
            {"FUSE", 0x65735546},    {"overlay", 0x794C7630}, {"NFS", 0x6969},      {"CIFS", 0xFF534D42},
            {"SMB2", 0xFE534D42},    {"SMB", 0x517B},         {"9p", 0x01021997},   {"ceph", 0x00C36400},
            {"AFS", 0x5346414F},     {"coda", 0x73757245},    {"ecryptfs", 0xF15F}, {"aufs", 0x61756673},
            {"unknown", 0x12345678},
        };
        for (const auto &[name, type] : local)
            QTest::newRow(name) << type << true;
        for (const auto &[name, type] : elsewhere)
            QTest::newRow(name) << type << false;
    }

    void onlyTheLocksOfADiskOrOfMemoryAreKnownToHold()
    {
        QFETCH(quint32, type);
        QTEST(platform::native::locksHoldOn(type), "holds");
    }

    void aFileInAViewWhoseLocksDoNotPassHasAnUnknownLock_data()
    {
        MountedView::addKinds();
    }

    // As a second desk would meet it: neither the lock of the folder's file nor that of the view's is seen.
    void aFileInAViewWhoseLocksDoNotPassHasAnUnknownLock()
    {
        QFETCH(int, kind);
        const QTemporaryDir folder;
        const QString file = folder.filePath("database.sqlite");
        writeFile(file, "data");
        const MountedView view(MountedView::Kind(kind), folder.path());
        if (!view.unavailable().isEmpty())
            QSKIP(qPrintable(view.unavailable()));
        // Reached through a link in the view, the file on the disk counts as the view's too.
        QVERIFY(QFile::link(file, view.path("link.sqlite")));

        const HeldDatabase running(file);
        for (const QString &path : {view.path("database.sqlite"), view.path("link.sqlite")}) {
            QVERIFY2(platform::FileLock().take(path) == platform::FileLock::Unknown, qPrintable(path));
            QCOMPARE(lockElsewhere(path), 4);
        }
        QCOMPARE(platform::FileLock().take(file), platform::FileLock::HeldElsewhere);
    }
#endif

#ifdef Q_OS_WIN
    // One made with other rights, as an elevated program's by default, which shut out the same user's programs that
    // are not elevated: a lock of their own under another name would let a second desk run.
    void aLockIsTheOneMutexOfTheMachineOrUnknown()
    {
        const QTemporaryDir folder;
        const QString file = folder.filePath("database.sqlite");
        writeFile(file, "data");
        const HANDLE opened =
            CreateFileW(file.toStdWString().c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        BY_HANDLE_FILE_INFORMATION identity = {};
        QVERIFY(GetFileInformationByHandle(opened, &identity));
        CloseHandle(opened);
        const std::wstring name = L"Global\\Tarvex-" + std::to_wstring(identity.dwVolumeSerialNumber) + L"-"
                                  + std::to_wstring(identity.nFileIndexHigh) + L"-"
                                  + std::to_wstring(identity.nFileIndexLow);
        {
            platform::FileLock lock;
            QCOMPARE(lock.take(file), platform::FileLock::Taken);
            const HANDLE seen = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str());
            QVERIFY(seen);
            CloseHandle(seen);
        }

        PSECURITY_DESCRIPTOR nobody = nullptr;
        QVERIFY(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P", SDDL_REVISION_1, &nobody, nullptr));
        SECURITY_ATTRIBUTES attributes = {sizeof attributes, nobody, FALSE};
        const HANDLE shut = CreateMutexW(&attributes, FALSE, name.c_str());
        LocalFree(nobody);
        QVERIFY(shut);
        QCOMPARE(platform::FileLock().take(file), platform::FileLock::Unknown);
        QCOMPARE(lockElsewhere(file), 4);
        CloseHandle(shut);
        QCOMPARE(platform::FileLock().take(file), platform::FileLock::Taken);
    }

    // Other machines reach it, whom this machine's mutex never meets.
    void aFileOnANetworkDriveOrShareHasAnUnknownLock()
    {
        if (!QFileInfo("N:/").isDir())
            QSKIP("There is no network drive N:, which the tests' Wine maps");
        writeFile("N:/database.sqlite", "data");
        for (const char *path : {"N:/database.sqlite", "//tarvex/share/database.sqlite"}) {
            QVERIFY2(platform::FileLock().take(path) == platform::FileLock::Unknown, path);
            QCOMPARE(lockElsewhere(path), 4);
        }
    }
#endif

    void aLockGoesWithItsHolderAndStaysWithNoProgramThatItStarted()
    {
        const QTemporaryDir folder;
        const QString file = folder.filePath("database.sqlite");
        const QString other = folder.filePath("other.sqlite");
        writeFile(file, "data");
        writeFile(other, "data");

        // Its holder ends without letting go while this one waits: on Windows the mutex is abandoned then.
        const HeldDatabase ending(file, 1000);
        platform::FileLock lock;
        QCOMPARE(lock.take(file, 30000), platform::FileLock::Taken);

        // A program started meanwhile runs on after the lock is let go, and must not hold it: on Linux it would, had
        // it inherited the descriptor.
        platform::StartedProgram started(LOCK_HOLDER_PROGRAM, {other, "3000"});
        lock.release();
        QCOMPARE(platform::StartedProgram(LOCK_HOLDER_PROGRAM, {file, "0"}).exitCode(30000), 0);
        QCOMPARE(started.exitCode(), std::nullopt);
        QCOMPARE(started.exitCode(30000), 0);
    }

    void aRestrictedFileIsForItsOwnerAlone()
    {
        const QTemporaryDir folder;
        const QString path = folder.filePath("ბაზა.sqlite");
        writeFile(path, "data");
        QVERIFY(platform::restrictToOwner(path));
        QVERIFY(readableByOwnerAlone(path));
        QCOMPARE(readFile(path), "data");
        QVERIFY(!platform::restrictToOwner(folder.filePath("missing")));
    }

    // The folders that Qt takes plug-ins from are fixed with a program's application object: so a program of its own,
    // with all of these variables in its environment, and the library that one of them names in its working folder
    // and on PATH.
    void aProgramLoadsCodeFromItsInstallationAndTheSystemAlone()
    {
        const QTemporaryDir planted;
        const QString library = QFileInfo(PLANTED_LIBRARY).fileName();
        QVERIFY(QFile::copy(PLANTED_LIBRARY, planted.filePath(library)));
        const std::pair<const char *, QString> variables[] = {
            {"QT_PLUGIN_PATH", planted.path()},  {"QT_QPA_PLATFORM_PLUGIN_PATH", planted.path()},
            {"QT_LOAD_TESTABILITY", "1"},        {"QT_OPENGL_DLL", planted.filePath(library)},
            {"QT_QPA_PLATFORMTHEME", "planted"}, {"QT_STYLE_OVERRIDE", "planted"},
            {"QT_IM_MODULE", "planted"},
        };
        for (const auto &[name, value] : variables)
            qputenv(name, QFile::encodeName(value));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(QDir::toNativeSeparators(planted.path()) + QDir::listSeparator()) + path);
        const QString workingFolder = QDir::currentPath();
        QDir::setCurrent(planted.path());
        const ProgramRun run = runProgram(CODE_LOADER_PROGRAM, {library});
        QDir::setCurrent(workingFolder);
        qputenv("PATH", path);
        for (const auto &[name, value] : variables)
            qunsetenv(name);

        QCOMPARE(run.exitCode, 0);
        const QStringList lines = QString::fromUtf8(run.output).remove('\r').split('\n', Qt::SkipEmptyParts);
        QStringList folders = {"plug-ins from " + QFileInfo(CODE_LOADER_PROGRAM).path()};
#ifndef Q_OS_WIN
        folders << "plug-ins from " + QLibraryInfo::location(QLibraryInfo::PluginsPath);
#endif
        // Qt names the program's own folder twice once its application object adds that folder again.
        QStringList taken = lines.filter(QRegularExpression("^plug-ins from "));
        taken.removeDuplicates();
        QCOMPARE(taken, folders);
        for (const auto &[name, value] : variables)
            QVERIFY2(lines.filter(QRegularExpression(QString("^") + name + '=')).isEmpty(), name);
        QVERIFY(!lines.contains("loaded " + library));
    }

    // Wine keeps of an access list no more than a Unix mode holds, which reads back as its owner's and the system's
    // entries alone.
    void aProgramFolderIsForAdministratorsAloneAndStaysWhereItIs()
    {
        const QTemporaryDir parent;
        const QString path = parent.filePath("TarvUpdater");
        platform::ProgramFolder folder(path);
        QVERIFY(folder.isMade() && folder.isIntact());
        QVERIFY(readableByOwnerAlone(path));
        QVERIFY(!platform::ProgramFolder(path).isMade());
        // Windows moves no folder while it is held; Wine and Linux do, and then another may take its place.
        if (QDir().rename(path, path + " moved")) {
            QVERIFY(QDir().mkdir(path));
            QVERIFY(!folder.isIntact());
            QVERIFY(QDir().rmdir(path) && QDir().rename(path + " moved", path));
            QVERIFY(folder.isIntact());
        }
        shareWithEveryone(path);
        QVERIFY(!folder.isIntact());
        folder.release();
        QVERIFY(platform::removeEntirely(path));

        // Made beforehand by somebody else.
        QVERIFY(QDir().mkdir(path));
        QVERIFY(!platform::ProgramFolder(path).isMade());
    }

    void nothingIsRemovedThroughALink()
    {
        const QTemporaryDir root;
        const QString outside = root.filePath("outside");
        writeFile(outside + "/kept", "kept");
        const QString old = root.filePath("old");
        writeFile(old + "/own/file", "");
        symbolicLink(outside, old + "/to a folder");
        symbolicLink(outside + "/kept", old + "/to a file");
        const QString standIn = root.filePath("stand-in");
        symbolicLink(outside, standIn);

#ifdef Q_OS_WIN
        // Wine opens what a Unix link leads to in its place: the link stays, and so does the folder that holds it.
        const bool linksGo = false;
#else
        const bool linksGo = true;
#endif
        QCOMPARE(platform::removeEntirely(old), linksGo);
        QCOMPARE(platform::removeEntirely(standIn), linksGo);
        QCOMPARE(namesIn(outside), QStringList("kept"));
        QCOMPARE(readFile(outside + "/kept"), "kept");
        QVERIFY(!QFileInfo::exists(old + "/own"));
        QCOMPARE(namesIn(root.path()), linksGo ? QStringList("outside") : QStringList({"old", "outside", "stand-in"}));
    }

    // Last: the standard input stays at its end.
    void inputFromAPipeIsReadAsUtf8LineByLine()
    {
        const int end = pipeIntoInput();
        QVERIFY(!platform::inputIsTerminal());
        writeAndClose(end, "ჯიხური\r\n\nბათუმი 12");
        QCOMPARE(platform::readInputLine(), "ჯიხური");
        QCOMPARE(platform::readInputLine(), "");
        QCOMPARE(platform::readInputLine(), "ბათუმი 12");
        QCOMPARE(platform::readInputLine(), std::nullopt);
    }
};

TARVEX_TEST_MAIN(PlatformTest)
#include "platform_test.moc"
