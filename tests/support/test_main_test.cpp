#include "support/test_main.h"

#include <QFontDatabase>
#include <QScopeGuard>
#include <QStandardPaths>

namespace {

QByteArray utf16BigEndian(const QString &text)
{
    QByteArray bytes;
    for (const QChar character : text)
        bytes.append(char(character.unicode() >> 8)).append(char(character.unicode() & 0xff));
    return bytes;
}

} // namespace

// The offscreen platform of the tests knows the fonts in the system's own folder, as a booth's platform does.
class TestMainTest : public QObject
{
    Q_OBJECT

private slots:
    void aFontInTheSystemFolderIsKnown()
    {
        // The embedded face under a family of its own, which no other folder holds. Of the same length, the new
        // name leaves the offsets of the face's name table as they are.
        QFile embedded(":/res/DejaVuSansCondensed.ttf");
        QVERIFY(embedded.open(QIODevice::ReadOnly));
        QByteArray face = embedded.readAll();
        const QString family = "Folder Sans";
        face.replace(QByteArray("DejaVu Sans"), family.toLatin1());
        face.replace(utf16BigEndian("DejaVu Sans"), utf16BigEndian(family));
        QVERIFY(!QFontDatabase().families().contains(family));

        QFile copy(QStandardPaths::writableLocation(QStandardPaths::FontsLocation) + "/FolderSans.ttf");
        QVERIFY2(copy.open(QIODevice::WriteOnly), qPrintable(copy.fileName()));
        const auto removeCopy = qScopeGuard([&copy] { copy.remove(); });
        QCOMPARE(copy.write(face), face.size());
        copy.close();
        // Removing the application's fonts has the system's read again.
        QFontDatabase::removeAllApplicationFonts();
        QVERIFY(QFontDatabase().families().contains(family));
    }
};

TARVEX_TEST_MAIN(TestMainTest)

#include "test_main_test.moc"
