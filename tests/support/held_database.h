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
