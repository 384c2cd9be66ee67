#include "core/records.h"
#include "platform/installation.h"
#include "platform/platform.h"
#include "platform/probe.h"
#include "setup/first_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr char usage[] = "usage: TarvexSetup init FOLDER | user FOLDER NAME [RIGHT...] | set FOLDER KEY";

enum class Answer { Optional, Required, Secret };

Result<QString> ask(const QString &what, Answer kind)
{
    const bool prompting = platform::inputIsTerminal();
    const bool hiding = prompting && kind == Answer::Secret;
    if (hiding)
        platform::setInputEcho(false);
    if (prompting)
        platform::writeError(what + ": ");
    const auto line = platform::readInputLine();
    if (hiding) {
        platform::setInputEcho(true);
        platform::writeError("\n");
    }

    if (!line)
        return Error{what + ": no answer"};
    if (line->isEmpty() && kind != Answer::Optional)
        return Error{what + " must not be empty"};
    return *line;
}

// A running Tarvex works from the users and settings that it loaded when it started, and writes its own copy back
// over them: a database is changed only under its lock, which a desk holds for as long as it runs.
Result<> lockDatabase(platform::FileLock &lock, const QString &folder)
{
    switch (lock.take(QDir(folder).absoluteFilePath(installation::databaseFile))) {
    case platform::FileLock::Taken:
        return {};
    case platform::FileLock::HeldElsewhere:
        return Error{"Close Tarvex first: it is running on the database in " + folder};
    case platform::FileLock::CannotOpen:
        return Error{"Cannot open the database in " + folder};
    case platform::FileLock::Unknown:
        break;
    }
    return Error{"Close Tarvex first: whether it is running on the database in " + folder + " cannot be learnt"};
}

/// Held by `lock` until that is let go.
Result<QSqlDatabase> existingDatabase(const QString &folder, platform::FileLock &lock)
{
    if (!hasDatabase(folder))
        return Error{"There is no database in " + folder};
    if (const auto locked = lockDatabase(lock, folder); !locked)
        return locked.error();
    return addDatabase(QDir(folder).filePath(installation::databaseFile));
}

Result<> init(const QString &folder)
{
    if (!QDir(folder).exists())
        return Error{"There is no folder " + folder};
    if (hasDatabase(folder))
        return Error{"There is a database in " + folder + " already"};
    // The empty file that a Tarvex started without a database holds.
    platform::FileLock lock;
    if (QFileInfo::exists(QDir(folder).filePath(installation::databaseFile))) {
        if (const auto locked = lockDatabase(lock, folder); !locked)
            return locked;
    }

    Settings settings = {{setting::version, TARVEX_VERSION}};
    Cashier cashier = {{}, {}, UserRecord::rightNames()};
    const std::tuple<const char *, Answer, QString &> questions[] = {
        {"Name of the exchange point", Answer::Required, settings[setting::objectName]},
        {"Address", Answer::Required, settings[setting::objectAddress]},
        {"Registration number", Answer::Required, settings[setting::licenseNumber]},
        {"Date of registration", Answer::Required, settings[setting::licenseDate]},
        {"User name", Answer::Required, cashier.name},
        {"Password", Answer::Secret, cashier.password},
        {"Expense password", Answer::Secret, settings[setting::expensePassword]},
    };
    for (const auto &[what, kind, target] : questions) {
        const auto answer = ask(what, kind);
        if (!answer)
            return answer.error();
        target = *answer;
    }
    for (auto given = settings.begin(); given != settings.end(); ++given) {
        const auto value = setting::checked(given.key(), given.value());
        if (!value)
            return value.error();
        given.value() = *value;
    }
    return createFirstDatabase(folder, settings, cashier);
}

Result<> user(const QString &folder, const QString &name, const QStringList &rights)
{
    if (name.isEmpty())
        return Error{"User name must not be empty"};
    for (const QString &right : rights) {
        if (!UserRecord::rightNames().contains(right))
            return Error{"Unknown right " + right + "; the rights are " + UserRecord::rightNames().join(' ')};
    }
    platform::FileLock lock;
    const auto database = existingDatabase(folder, lock);
    if (!database)
        return database.error();
    const auto password = ask("Password", Answer::Secret);
    if (!password)
        return password.error();
    return storeCashier(*database, {name, *password, rights});
}

Result<> set(const QString &folder, const QString &key)
{
    if (!setting::allKeys().contains(key))
        return Error{"Unknown key " + key + "; the keys are " + setting::allKeys().join(' ')};
    platform::FileLock lock;
    const auto database = existingDatabase(folder, lock);
    if (!database)
        return database.error();
    const auto answer = ask(key, setting::isSecret(key) ? Answer::Secret : Answer::Optional);
    if (!answer)
        return answer.error();
    const auto value = setting::checked(key, *answer);
    if (!value)
        return value.error();
    if (const auto stored = storeSettings(*database, {{key, *value}}); !stored)
        return stored.error();
    return {};
}

Result<> run(const QStringList &arguments)
{
    const QString command = arguments.value(0);
    if (command == "init" && arguments.size() == 2)
        return init(arguments[1]);
    if (command == "user" && arguments.size() >= 3)
        return user(arguments[1], arguments[2], arguments.mid(3));
    if (command == "set" && arguments.size() == 3)
        return set(arguments[1], arguments[2]);
    return Error{usage};
}

} // namespace

int main(int argc, char *argv[])
{
    platform::loadCodeFromInstallation();
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (const auto probed = platform::answerProbe(arguments, TARVEX_VERSION, platform::sqliteProblem))
        return *probed;
    const auto done = run(arguments);
    if (!done)
        platform::writeError(done.error().text + '\n');
    return done ? EXIT_SUCCESS : EXIT_FAILURE;
}
