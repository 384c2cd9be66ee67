#include "services/update_offer.h"

#include "core/app_state.h"
#include "platform/platform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QRegularExpression>
#include <QTimer>

namespace {

QList<UpdateVersion> wellFormed(const QList<UpdateVersion> &feed)
{
    static const QRegularExpression dottedDecimal(R"(\A[0-9]+(\.[0-9]+)*\z)");
    QList<UpdateVersion> entries;
    for (const UpdateVersion &entry : feed) {
        if (dottedDecimal.match(entry.version).hasMatch())
            entries << entry;
    }
    return entries;
}

bool isNewer(const UpdateVersion &entry, const QString &version)
{
    return AppState::compareVersions(entry.version, version) == AppState::FirstIsNewer;
}

int lastPositionOf(const QString &version, const QList<UpdateVersion> &entries, int otherwise)
{
    for (int position = entries.size() - 1; position >= 0; --position) {
        if (AppState::compareVersions(entries[position].version, version) == AppState::SameVersion)
            return position;
    }
    return otherwise;
}

} // namespace

bool isUpdateDue(const AppState &state, const QList<UpdateVersion> &feed, Betas betas)
{
    for (const UpdateVersion &entry : wellFormed(feed)) {
        if (entry.offerInstall || betas == Betas::Included)
            return isNewer(entry, state.setting(setting::version))
                   && isNewer(entry, state.setting(setting::skippedVersion));
    }
    return false;
}

QList<UpdateVersion> newerVersions(const AppState &state, const QList<UpdateVersion> &feed)
{
    QList<UpdateVersion> newer;
    for (const UpdateVersion &entry : wellFormed(feed)) {
        if (isNewer(entry, state.setting(setting::version)))
            newer << entry;
    }
    return newer;
}

QStringList releaseNotes(const AppState &state, const QList<UpdateVersion> &feed, const QString &chosen)
{
    const QList<UpdateVersion> entries = wellFormed(feed);
    const int last = lastPositionOf(state.setting(setting::version), entries, entries.size() - 1);
    QStringList notes;
    for (int position = lastPositionOf(chosen, entries, 0); position <= last; ++position)
        notes << entries[position].text;
    return notes;
}

Result<> skipVersion(const AppState &state, const QString &version)
{
    if (const auto stored = storeSettings(state.database, {{setting::skippedVersion, version}}); !stored)
        return stored.error();
    return {};
}

namespace {

QString chosenUpdaterFolder;

/// How often Tarvex looks whether Updater has ended.
constexpr int lookInterval = 50;

bool hasHandedOver(const std::optional<int> &code, int deadline)
{
    if (code == 0)
        return true;
    if (code)
        qDebug().noquote() << "Updater ended with" << *code << "and runs no update";
    else
        qDebug().noquote() << "Updater did not hand over in" << deadline / 1000 << "s";
    return false;
}

} // namespace

// Waiting with the event loop stopped would leave the desk unpainted, and Windows would call it not responding.
void startUpdater(const AppState &state, const QString &version, int deadline, QObject &context,
                  const std::function<void(bool handedOver)> &done)
{
    const QString archive = downloadAddress(state.setting(setting::webHost), "Update_" + version + ".zip");
    const QString program = platform::programPath(updaterFolder(), "Updater");
    platform::StartedProgram updater(program, {archive});
    if (!updater.isStarted()) {
        qDebug().noquote() << "Updater cannot be started:" << program;
        QTimer::singleShot(0, &context, [done] { done(false); });
        return;
    }
    auto *look = new QTimer(&context);
    QObject::connect(look, &QTimer::timeout, &context,
                     [look, updater, done, deadline, waited = QDeadlineTimer(deadline)]() mutable {
                         const auto code = updater.exitCode();
                         if (!code && !waited.hasExpired())
                             return;
                         look->stop();
                         look->deleteLater();
                         done(hasHandedOver(code, deadline));
                     });
    look->start(lookInterval);
}

QString updaterFolder()
{
    return chosenUpdaterFolder.isEmpty() ? QCoreApplication::applicationDirPath() : chosenUpdaterFolder;
}

void setUpdaterFolder(const QString &folder)
{
    chosenUpdaterFolder = folder;
}
