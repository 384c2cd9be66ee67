#pragma once

#include "core/result.h"

#include <QStringList>

class AppState;

struct UserList
{
    QStringList names;
    int lastIndex = 0; ///< of the user who logged in last
    int lastUid = 0;
};

UserList listUsers(const AppState &state);

/// Makes the user with this name, in any letter case, and this password the current user.
/// The plain password of an older database is replaced by its hash on the way.
bool logIn(AppState &state, const QString &name, const QString &password);

/// Moves the mark of the last login from `previousUid` to the current user.
void markLastUser(const AppState &state, int previousUid);
