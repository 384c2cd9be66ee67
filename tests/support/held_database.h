#pragma once

#include <QProcess>

/// Another process that holds the lock of a database, as a running Tarvex does: for `milliseconds`, or until it is
/// killed. Either way it ends without letting go, as a process that crashes.
class HeldDatabase
{
public:
    explicit HeldDatabase(const QString &file, int milliseconds = -1);
    ~HeldDatabase();

    /// Ends it as a crash would.
    void kill();
    /// Waits for its end; its exit code.
    int exitCode();

private:
    QProcess m_holder;
};

/// What another process meets when it tries the lock of `file`, as lock_holder ends: 0 when it takes it, 2 when it is
/// held elsewhere, 3 when the file cannot be opened, 4 when the lock is unknown.
int lockElsewhere(const QString &file);
