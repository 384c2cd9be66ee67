#pragma once

#include <QProcess>

/// Another process that holds the lock of a folder, as a running Tarvex holds that of its installation: for
/// `milliseconds`, or until it is killed.
class HeldFolder
{
public:
    explicit HeldFolder(const QString &folder, int milliseconds = -1);
    ~HeldFolder();

    /// Ends it as a crash would.
    void kill();
    /// Waits for its end; its exit code.
    int exitCode();

private:
    QProcess m_holder;
};
