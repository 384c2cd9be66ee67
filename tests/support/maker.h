#pragma once

#include "support/http_server.h"

#include <QTemporaryDir>

/// The maker's side of an update: a fresh key pair, the real zip and minisign, and a web host on loopback.
class Maker
{
public:
    static constexpr char scriptName[] = "DbUpdateSql.xml";

    Maker();

    /// The values of the settings WebHost and UpdatePublicKey.
    QString host() const { return server.host(); }
    QString publicKey() const;

    static QString archiveName(const QString &version) { return "Update_" + version + ".zip"; }
    static QString pathOf(const QString &name) { return "/downloads/Software/Tarvex/" + name; }
    /// What Tarvex hands to Updater.
    QString archiveAddress(const QString &version) const { return host() + pathOf(archiveName(version)); }

    /// Publishes all of a release: the content of `folder`, its `script`, their signatures, and a feed that offers it.
    void release(const QString &version, const QString &folder, const QStringList &statements = {});

    /// Serves a file and its signature.
    void publish(const QString &name, const QByteArray &content);
    /// Serves a file alone. A signature published before stays.
    void serve(const QString &name, const QByteArray &content) { server.serve(pathOf(name), content); }

    QByteArray sign(const QString &name, const QByteArray &content) const;
    /// `paths` are relative to `folder`.
    QByteArray zip(const QString &folder, const QStringList &paths = {"."}) const;
    /// One step, which runs the statements and then sets the version.
    static QByteArray script(const QString &version, const QStringList &statements = {});

    HttpServer server;

private:
    QTemporaryDir m_desk;
};
