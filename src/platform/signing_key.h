#pragma once

#include <QByteArray>

#include <optional>

class QString;

namespace platform {

/// The Ed25519 key in the base64 line of a minisign public key, blanks around the line aside: two letters for the
/// algorithm, eight bytes that name the key, then the key itself. Nothing for a line that is not such a key.
/// Here, where both TarvexSetup and Updater reach it, so that a key that is accepted is one that the check can use.
std::optional<QByteArray> publicSigningKey(const QString &line);

} // namespace platform
