#pragma once

#include "support/maker.h"

/// Everything below a folder, sorted: each path with its permissions and a hash of its content, or a link's target.
QStringList fingerprintOf(const QString &folder);

/// An installation of version 1.0.0 that trusts `maker`, in a folder with Georgian letters, with a database, a backup
/// and workbooks. Its Tarvex is a recording program. The programs of the next version wait in `newPrograms`.
class OutdatedBooth
{
public:
    static constexpr char nextVersion[] = NEXT_VERSION;

    OutdatedBooth();

    QString folder() const { return beside("ტარვექსი"); }
    QString path(const QString &name) const { return folder() + '/' + name; }
    QString beside(const QString &name) const { return m_parent.filePath("ჯიხური 1/" + name); }
    QString backup() const { return beside("Tarvex_Old"); }
    QString newPrograms() const { return m_parent.filePath("release"); }

    /// Runs a statement that must succeed, and gives the first value of each row.
    QStringList sql(const QString &statement) const;
    QString version() const;

    /// The files of the user's data that it holds, each by its name in the installation.
    static QStringList userFiles();

    /// The fingerprint of the backups and the workbooks.
    QStringList documents() const;

    /// Whether Tarvex was started without arguments since this was last true.
    bool takeRestart() const;

    Maker maker;

private:
    QTemporaryDir m_parent;
};
