#include "support/maker.h"

#include "support/files.h"

namespace {

void runTool(const QString &folder, const QStringList &command)
{
    const ProgramRun run = runProgram("env", QStringList{"--chdir", folder} + command);
    if (run.exitCode != 0)
        qFatal("%s: %s", qUtf8Printable(command.join(' ')), (run.output + run.errors).constData());
}

QByteArray feed(const QString &version)
{
    return QString(
               R"(<Updates><App version="%1" offer_install="1"><File>%2</File><Text>Version %1</Text></App></Updates>)")
        .arg(version, Maker::archiveName(version))
        .toUtf8();
}

} // namespace

Maker::Maker()
{
    runTool(m_desk.path(), {"minisign", "-G", "-W", "-p", "maker.pub", "-s", "maker.key"});
}

QString Maker::publicKey() const
{
    return readFile(m_desk.filePath("maker.pub")).split('\n').value(1);
}

void Maker::release(const QString &version, const QString &folder, const QStringList &statements)
{
    publish(archiveName(version), zip(folder));
    publish(scriptName, script(version, statements));
    serve("Update.xml", feed(version));
}

void Maker::publish(const QString &name, const QByteArray &content)
{
    serve(name, content);
    serve(name + ".minisig", sign(name, content));
}

QByteArray Maker::sign(const QString &name, const QByteArray &content) const
{
    writeFile(m_desk.filePath(name), content);
    runTool(m_desk.path(), {"minisign", "-S", "-s", "maker.key", "-m", name});
    return readFile(m_desk.filePath(name + ".minisig"));
}

QByteArray Maker::zip(const QString &folder, const QStringList &paths) const
{
    // zip would add to an archive that is there.
    const QString archive = m_desk.filePath("packed.zip");
    QFile::remove(archive);
    runTool(folder, QStringList{"zip", "-1", "-q", "-r", archive} + paths);
    return readFile(archive);
}

QByteArray Maker::script(const QString &version, const QStringList &statements)
{
    const QString setVersion = "update information set settingvalue = '" + version + "' where settingname = 'Version'";
    QString step;
    for (const QString &statement : statements + QStringList(setVersion))
        step += "<Sql>" + statement.toHtmlEscaped() + "</Sql>";
    return QString(R"(<Steps><Step version="%1">%2</Step></Steps>)").arg(version, step).toUtf8();
}
