#include "updater/start_up.h"

#include "platform/platform.h"
#include "platform/probe.h"
#include "updater/archive.h"
#include "updater/handover.h"
#include "updater/relocation.h"
#include "updater/signature.h"
#include "updater/update_window.h"
#include "updater/updater_paths.h"

#include <QApplication>
#include <QDebug>
#include <QFontDatabase>
#include <QMessageBox>

void prepareUpdater(const QString &version)
{
    Q_INIT_RESOURCE(updater);
    QApplication::setApplicationVersion(version);
    QApplication::setWindowIcon(QIcon(":/tarv.ico"));

    QFontDatabase::addApplicationFont(":/fonts/DejaVuSansCondensed-Bold.ttf");
    const int regular = QFontDatabase::addApplicationFont(":/fonts/DejaVuSansCondensed.ttf");
    QFont font(QFontDatabase::applicationFontFamilies(regular).value(0), 8);
    // Without the stretch an installed, wider face of the same family wins.
    font.setStretch(QFont::SemiCondensed);
    QApplication::setFont(font);
}

QString installingProblem()
{
    if (const QString problem = platform::sqliteProblem(); !problem.isEmpty())
        return problem;
    if (!readsArchives())
        return "an archive does not read back";
    return verifiesSignatures() ? QString() : "signatures are not verified";
}

int runUpdater(const QStringList &arguments)
{
    if (arguments.isEmpty()) {
        QMessageBox::warning(nullptr, "ყურადღება", "განახლება ხელმისაწვდომია მხოლოდ პროგრამიდან!");
        return EXIT_SUCCESS;
    }

    if (arguments.size() > 2) {
        qDebug() << "Updater takes two arguments at most, and was given" << arguments.size();
        return EXIT_FAILURE;
    }
    const auto tempFolder = platform::tempFolder();
    if (!tempFolder) {
        qDebug() << "Update refused: the user's temporary folder cannot be used: its path is too long for the system,"
                    " or the folder is not the user's own";
        // The first stage leaves Tarvex running; the second comes after it has ended.
        if (arguments.size() == 2)
            platform::startDetached(platform::programPath(arguments[1], "Tarvex"));
        return EXIT_FAILURE;
    }
    const UpdaterPaths paths = {*tempFolder};
    if (arguments.size() == 1)
        return relocateToTemp(paths, arguments[0]) ? EXIT_SUCCESS : EXIT_FAILURE;

    announceSecondStage(paths, arguments[1]);
    MainWindow window(arguments[0], arguments[1], paths);
    window.show();
    return QApplication::exec();
}
