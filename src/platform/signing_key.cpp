#include "platform/signing_key.h"

#include <QString>

namespace platform {

namespace {

constexpr char ed25519[] = "Ed";
constexpr int headerSize = 10; // the algorithm and the key's name
constexpr int keySize = 32;

} // namespace

std::optional<QByteArray> publicSigningKey(const QString &line)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(line.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != headerSize + keySize || !decoded.decoded.startsWith(ed25519))
        return std::nullopt;
    return decoded.decoded.mid(headerSize);
}

} // namespace platform
