#include "support/mounted_view.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

void MountedView::addKinds()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("overlay") << int(Overlay);
    QTest::newRow("FUSE, bindfs") << int(Fuse);
}

MountedView::MountedView(Kind kind, const QString &folder) : m_view(m_room.filePath("view"))
{
    for (const char *name : {"view", "upper", "work"})
        QDir(m_room.path()).mkdir(name);
    if (kind == Overlay) {
        const QByteArray options = "lowerdir=" + QFile::encodeName(folder)
                                   + ",upperdir=" + QFile::encodeName(m_room.filePath("upper"))
                                   + ",workdir=" + QFile::encodeName(m_room.filePath("work"));
        if (mount("overlay", QFile::encodeName(m_view), "overlay", 0, options.constData()) != 0)
            m_unavailable = QString("an overlay cannot be mounted here: ") + std::strerror(errno);
        return;
    }

    if (!QFile::exists("/dev/fuse")) {
        m_unavailable = "this machine has no /dev/fuse";
        return;
    }
    const QString bindfs = QStandardPaths::findExecutable("bindfs");
    if (bindfs.isEmpty())
        qFatal("bindfs is missing: scripts/install-deps test installs it");
    QProcess mounting;
    mounting.start(bindfs, {"--no-allow-other", folder, m_view});
    if (!mounting.waitForFinished(30000) || mounting.exitCode() != 0)
        m_unavailable = "bindfs cannot mount here: " + QString::fromLocal8Bit(mounting.readAllStandardError());
}

// Never removed while mounted: that would remove what the view shows.
MountedView::~MountedView()
{
    if (!m_unavailable.isEmpty())
        return;
    if (umount2(QFile::encodeName(m_view), MNT_DETACH) != 0
        && QProcess::execute("fusermount3", {"-u", "-z", m_view}) != 0) {
        qWarning("Cannot unmount %s: it stays", qUtf8Printable(m_view));
        m_room.setAutoRemove(false);
    }
}

QString MountedView::path(const QString &name) const
{
    return name.isEmpty() ? m_view : m_view + '/' + name;
}
