#include "core/passwords.h"

#include <sodium.h>

// The expense password is checked at every keystroke, so this is the lightest setting that OWASP recommends.
constexpr unsigned passes = 2;
constexpr size_t memory = size_t(19) << 20;

Result<QString> hashPassword(const QString &password)
{
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0
        || crypto_pwhash_str_alg(hash, bytes, bytes.size(), passes, memory, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return Error{"პაროლის დაშიფვრა ვერ მოხერხდა."};
    return QString::fromLatin1(hash);
}

bool isPasswordHash(const QString &stored)
{
    return stored.startsWith(crypto_pwhash_argon2id_STRPREFIX);
}

bool passwordMatches(const QString &typed, const QString &stored)
{
    if (!isPasswordHash(stored))
        return typed == stored;
    const QByteArray bytes = typed.toUtf8();
    return sodium_init() >= 0 && crypto_pwhash_str_verify(stored.toLatin1(), bytes, bytes.size()) == 0;
}
