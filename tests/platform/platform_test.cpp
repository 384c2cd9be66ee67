#include "platform/platform.h"
#include "support/files.h"
#include "support/test_main.h"

#include <unistd.h>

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

        const QString key = QDir::homePath() + "/.config/Tarvex/secret.key";
        QCOMPARE(QFile::permissions(key) & 0x77, 0);
        QVERIFY(QFile::remove(key));
        QCOMPARE(platform::revealSecret(stored), "");
        QVERIFY(platform::protectSecret("makes another key"));
        QCOMPARE(platform::revealSecret(stored), "");
    }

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

    void aDetachedProgramGetsItsArgumentsUnchanged()
    {
        const QString program = platform::programPath(QDir::homePath() + "/ჯიხური 1", "Patchbase");
        QVERIFY(!platform::startDetached(program));
        writeRecordingProgram(program);
        QVERIFY(platform::startDetached(program, {"", "ორი \"words\""}));
        QTRY_COMPARE(readFile(program + ".started"), "[][ორი \"words\"]");
    }
};

TARVEX_TEST_MAIN(PlatformTest)
#include "platform_test.moc"
