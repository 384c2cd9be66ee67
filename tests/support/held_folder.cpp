#include "support/held_folder.h"

HeldFolder::HeldFolder(const QString &folder, int milliseconds)
{
    m_holder.start(LOCK_HOLDER_PROGRAM, {folder, QString::number(milliseconds)});
    if (!m_holder.waitForReadyRead(30000) || m_holder.readLine().trimmed() != "held")
        qFatal("The lock of %s was not taken: %d", qUtf8Printable(folder), m_holder.exitCode());
}

HeldFolder::~HeldFolder()
{
    kill();
}

void HeldFolder::kill()
{
    m_holder.kill();
    m_holder.waitForFinished(30000);
}

int HeldFolder::exitCode()
{
    m_holder.waitForFinished(30000);
    return m_holder.exitCode();
}
