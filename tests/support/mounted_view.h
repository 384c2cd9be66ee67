#pragma once

#include <QTemporaryDir>

/// A second view of a folder, at a folder of its own, through a file system whose locks do not pass to the folder's:
/// an overlay mount with the folder as its lower layer, whose changes go to a copy, or FUSE's bindfs, whose changes
/// reach the folder. Linux only; an overlay needs root, and FUSE its device.
class MountedView
{
public:
    enum Kind { Overlay, Fuse };

    /// The column "kind" of a test's data, with a row for each kind.
    static void addKinds();

    MountedView(Kind kind, const QString &folder);
    ~MountedView();
    Q_DISABLE_COPY_MOVE(MountedView)

    /// Why this machine cannot mount it; empty once it is mounted.
    const QString &unavailable() const { return m_unavailable; }

    QString path(const QString &name = {}) const;

private:
    QTemporaryDir m_room;
    QString m_view;
    QString m_unavailable;
};
