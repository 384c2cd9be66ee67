#include "updater/signature.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <optional>

namespace {

// A key and a file's signature both start with two letters for the algorithm and eight bytes that name the key.
constexpr int headerSize = 10;
constexpr char hashedEd25519[] = "ED";
constexpr qint64 longestSignatureFile = 16384;

struct Signature
{
    QByteArray ofFile;
    QByteArray trustedComment; ///< fields separated by tabs, one of them "file:NAME"
    QByteArray ofComment;
};

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

// Four lines: a comment that nothing vouches for, the file's signature, the trusted comment, and its signature.
std::optional<Signature> readSignature(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;

    const QByteArrayList lines = file.read(longestSignatureFile).split('\n');
    const QByteArray ofFile = QByteArray::fromBase64(lines.value(1));
    const QByteArray label = "trusted comment: ";
    if (!ofFile.startsWith(hashedEd25519) || !lines.value(2).startsWith(label))
        return std::nullopt;
    return Signature{ofFile.mid(headerSize), lines[2].mid(label.size()), QByteArray::fromBase64(lines.value(3))};
}

std::optional<QByteArray> hashOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;

    QByteArray hash(crypto_generichash_BYTES_MAX, '\0');
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, hash.size());
    for (QByteArray chunk = file.read(BUFSIZ); !chunk.isEmpty(); chunk = file.read(BUFSIZ))
        crypto_generichash_update(&state, bytes(chunk), chunk.size());
    crypto_generichash_final(&state, reinterpret_cast<unsigned char *>(hash.data()), hash.size());
    return hash;
}

bool verifies(const QByteArray &signature, const QByteArray &message, const QByteArray &key)
{
    return signature.size() == crypto_sign_BYTES && key.size() == crypto_sign_PUBLICKEYBYTES
           && crypto_sign_verify_detached(bytes(signature), bytes(message), message.size(), bytes(key)) == 0;
}

} // namespace

bool isSignedBy(const QString &path, const QString &publicKey)
{
    if (sodium_init() < 0)
        return false;
    const QByteArray key = QByteArray::fromBase64(publicKey.toLatin1()).mid(headerSize);
    const auto signature = readSignature(path + signatureSuffix);
    const auto hash = hashOf(path);
    return signature && hash && verifies(signature->ofFile, *hash, key)
           && verifies(signature->ofComment, signature->ofFile + signature->trustedComment, key)
           && signature->trustedComment.split('\t').contains("file:" + QFileInfo(path).fileName().toUtf8());
}
