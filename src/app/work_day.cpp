#include "app/work_day.h"

#include "core/app_state.h"
#include "core/clock.h"

WorkDayCheck openWorkDay(AppState &state)
{
    QDate last;
    int lastUid = 0;
    const auto read = state.queryCatalog.runQuery("close days", {}, [&](const Row &row) {
        last = row["OpenDate"].toDate();
        lastUid = row["UID"].toInt();
    });
    const QDateTime now = Clock::now();
    if (!read || last > now.date())
        return {false, last};

    // After a failure the next start finds the same last row and tries again.
    if (last < now.date()) {
        std::ignore = state.queryCatalog.runQuery("update day", {{":uid", lastUid}});
        std::ignore = state.queryCatalog.runQuery("insert day", {{":day", now}, {":ind", false}});
    }
    state.workDay = now.date();
    return {true, last};
}
