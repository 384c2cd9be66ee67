#include "updater/user_data.h"

#include "platform/installation.h"
#include "platform/platform.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// After a crash the database is whole only together with its journal.
const QStringList &userDataNames()
{
    static const QString database = installation::databaseFile;
    static const QStringList names = {
        database,
        database + "-journal",
        database + "-wal",
        database + "-shm",
        installation::backupFolder,
        installation::workbookFolder,
        installation::outboxFolder,
    };
    return names;
}

} // namespace

bool isUserData(const QString &name)
{
    static const QRegularExpression ignoredEnding("[. ]+$");
    return userDataNames().contains(QString(name).remove(ignoredEnding), Qt::CaseInsensitive);
}

UserData::UserData(const QString &folder) : m_folder(folder)
{
    for (const QString &name : userDataNames()) {
        const QFileInfo entry(folder + '/' + name);
        if (entry.exists() || entry.isSymLink())
            m_present << entry.filePath();
    }
}

bool UserData::holds(const QString &path) const
{
    const QString first = path.section('/', 0, 0);
    if (isUserData(first))
        return true;
    // What a name opens stays the same while the user's data does.
    const auto known = m_known.constFind(first);
    if (known != m_known.constEnd())
        return *known;
    const QString candidate = m_folder + '/' + first;
    const bool aliased = std::any_of(m_present.cbegin(), m_present.cend(),
                                     [&](const QString &data) { return platform::isSameFile(candidate, data); });
    m_known.insert(first, aliased);
    return aliased;
}
