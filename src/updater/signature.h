#pragma once

class QString;

/// The signature of a file is published, and downloaded, beside it.
inline constexpr char signatureSuffix[] = ".minisig";

/// Whether the file is whole and was signed under this very name by minisign, with the key whose base64 line is
/// `publicKey`. The name matters: an older archive must not pass for a new one.
bool isSignedBy(const QString &path, const QString &publicKey);
