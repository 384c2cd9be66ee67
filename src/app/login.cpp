#include "app/login.h"

#include "core/app_state.h"
#include "core/passwords.h"

namespace {

// A failure leaves the plain password in place, and is no reason to refuse the login.
void storeHash(const AppState &state, int uid, const QString &password)
{
    if (const auto hash = hashPassword(password)) {
        std::ignore =
            state.execBound("update users set password = :value where uid = :id", {{":value", *hash}, {":id", uid}});
    }
}

} // namespace

UserList listUsers(const AppState &state)
{
    UserList users;
    std::ignore = state.execBound("SELECT * FROM USERS", {}, [&](const Row &row) {
        if (row["islast"].toBool()) {
            users.lastIndex = users.names.size();
            users.lastUid = row["UID"].toInt();
        }
        users.names << row["USERNAME"].toString();
    });
    return users;
}

bool logIn(AppState &state, const QString &name, const QString &password)
{
    Transaction transaction(state.database);
    std::optional<UserRecord> user;
    bool plain = false;
    std::ignore = state.execBound("select * from users", {}, [&](const Row &row) {
        const QString stored = row["PASSWORD"].toString();
        if (!user && row["USERNAME"].toString().toLower() == name.toLower() && passwordMatches(password, stored)) {
            user = UserRecord::fromRow(row);
            plain = !isPasswordHash(stored);
        }
    });
    if (!user)
        return false;

    if (plain)
        storeHash(state, user->uid, password);
    std::ignore = transaction.commit();
    state.currentUser = *user;
    return true;
}

void markLastUser(const AppState &state, int previousUid)
{
    const QString sql = "update users set islast = :value where uid = :id";
    std::ignore = state.execBound(sql, {{":value", 0}, {":id", previousUid}});
    std::ignore = state.execBound(sql, {{":value", 1}, {":id", state.currentUser.uid}});
}
