#pragma once

#include <QByteArray>

#include <optional>

class QString;

/// The signature of a file is published, and downloaded, beside it.
inline constexpr char signatureSuffix[] = ".minisig";

/// The content of a file that is whole and was signed under its very name by minisign, with the key whose base64 line
/// is `publicKey`; nothing if it was not, or if it is larger than `limit` bytes. The name matters: an older archive
/// must not pass for a new one. The file is read once, so that what was checked is what is used, whatever another
/// process does to the file meanwhile.
std::optional<QByteArray> readSigned(const QString &path, const QString &publicKey, qint64 limit);

/// Whether a signature made here verifies, and one of other content does not: what an update needs of libsodium.
bool verifiesSignatures();
