#include "support/held_database.h"

#include "platform/platform.h"

HeldDatabase::HeldDatabase(const QString &file, int milliseconds)
{
    m_holder.start(LOCK_HOLDER_PROGRAM, {file, QString::number(milliseconds)});
    if (!m_holder.waitForReadyRead(30000) || m_holder.readLine().trimmed() != "held")
        qFatal("The lock of %s was not taken: %d", qUtf8Printable(file), m_holder.exitCode());
}

HeldDatabase::~HeldDatabase()
{
    kill();
}

void HeldDatabase::kill()
{
    m_holder.kill();
    m_holder.waitForFinished(30000);
}

int HeldDatabase::exitCode()
{
    m_holder.waitForFinished(30000);
    return m_holder.exitCode();
}

int lockElsewhere(const QString &file)
{
    return platform::StartedProgram(LOCK_HOLDER_PROGRAM, {file, "0"}).exitCode(30000).value_or(-1);
}
