#pragma once

#include <QHash>
#include <QStringList>

/// Whether a name at the top of an installation is the user's: the database, its journals, or a folder that Tarvex
/// writes into. Every spelling counts that Windows reads as the same name.
bool isUserData(const QString &name);

/// The user's data in one folder, as it stands when this is made.
class UserData
{
public:
    explicit UserData(const QString &folder);

    /// Whether a path below the folder, written as it opens (entry_path.h), leads into the user's data: by its
    /// spelling, or because its first name opens one of them, as a short name does on Windows.
    bool holds(const QString &path) const;

private:
    QString m_folder;
    QStringList m_present;
    mutable QHash<QString, bool> m_known;
};
