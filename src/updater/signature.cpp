#include "updater/signature.h"

#include "platform/signing_key.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

namespace {

// A file's signature starts, as the key does, with two letters for the algorithm and eight bytes that name the key.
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

// By one handle to its end, in steps, so that a file beyond the bound, or one that keeps growing, takes no more memory
// than the bound.
std::optional<QByteArray> readWhole(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray content;
    content.reserve(int(qBound(qint64(0), file.size(), limit)));
    for (QByteArray chunk = file.read(1 << 20); !chunk.isEmpty(); chunk = file.read(1 << 20)) {
        if (content.size() + qint64(chunk.size()) > limit) {
            qDebug().noquote() << path << "is larger than" << limit << "bytes";
            return std::nullopt;
        }
        content += chunk;
    }
    if (file.error() != QFile::NoError)
        return std::nullopt;
    return content;
}

QByteArray hashOf(const QByteArray &content)
{
    QByteArray hash(crypto_generichash_BYTES_MAX, '\0');
    crypto_generichash(reinterpret_cast<unsigned char *>(hash.data()), hash.size(), bytes(content), content.size(),
                       nullptr, 0);
    return hash;
}

bool verifies(const QByteArray &signature, const QByteArray &message, const QByteArray &key)
{
    return signature.size() == crypto_sign_BYTES && key.size() == crypto_sign_PUBLICKEYBYTES
           && crypto_sign_verify_detached(bytes(signature), bytes(message), message.size(), bytes(key)) == 0;
}

} // namespace

std::optional<QByteArray> readSigned(const QString &path, const QString &publicKey, qint64 limit)
{
    if (sodium_init() < 0)
        return std::nullopt;
    const auto key = platform::publicSigningKey(publicKey);
    if (!key)
        return std::nullopt;
    const auto signature = readSignature(path + signatureSuffix);
    const auto content = readWhole(path, limit);
    if (signature && content && verifies(signature->ofFile, hashOf(*content), *key)
        && verifies(signature->ofComment, signature->ofFile + signature->trustedComment, *key)
        && signature->trustedComment.split('\t').contains("file:" + QFileInfo(path).fileName().toUtf8()))
        return content;
    return std::nullopt;
}

bool verifiesSignatures()
{
    if (sodium_init() < 0)
        return false;
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey(crypto_sign_SECRETKEYBYTES, '\0');
    QByteArray signature(crypto_sign_BYTES, '\0');
    const QByteArray message = hashOf("a release");
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                        reinterpret_cast<unsigned char *>(secretKey.data()));
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr, bytes(message), message.size(),
                         bytes(secretKey));
    sodium_memzero(secretKey.data(), secretKey.size());
    return verifies(signature, message, publicKey) && !verifies(signature, hashOf("another release"), publicKey);
}
