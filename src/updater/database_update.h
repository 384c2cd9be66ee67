#pragma once

#include <QMap>
#include <QStringList>

#include <chrono>
#include <optional>

namespace platform {
class FileLock;
}

/// Compares the first three parts as numbers. Further parts, such as ".zip", play no role.
bool isNewerVersion(const QString &a, const QString &b);

/// How long the database step may take. The booth has no Tarvex meanwhile, and a step of the ten-year ledger that
/// rebuilds its largest tables takes well under a minute.
constexpr std::chrono::minutes longestDatabaseStep(5);

/// The maker's script of database changes, one step of SQL statements for each version.
/// It fails as a whole if it is not well-formed, or if any version involved does not start with three numbers.
class BaseUpdate
{
public:
    explicit BaseUpdate(const QByteArray &script);

    /// Whether the database is of `targetVersion` already, or the steps that `run` would take end with that version's.
    bool leadsTo(const QString &installDir, const QString &targetVersion) const;

    /// Runs the steps after the database's version up to `targetVersion`, oldest first, in one transaction that their
    /// statements cannot end, and that is rolled back once it has taken `bound`.
    /// The steps themselves set the new version; steps that leave another one change nothing, since the
    /// new programs would not open that database. Nothing runs unless the database is still the file that `lock`
    /// holds: one renamed over it meanwhile has a lock of its own, which a Tarvex may have taken.
    bool run(const QString &installDir, const QString &targetVersion, const platform::FileLock &lock,
             std::chrono::milliseconds bound = longestDatabaseStep) const;

private:
    std::optional<QStringList> versionsBetween(const QString &current, const QString &target) const;

    QMap<QString, QStringList> steps;
    bool wellFormed = false;
};
