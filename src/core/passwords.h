#pragma once

#include "core/result.h"

/// Argon2id with a fresh salt, as one text that names its method and parameters.
Result<QString> hashPassword(const QString &password);

/// False for the plain password of an older database.
bool isPasswordHash(const QString &stored);

/// Checks a typed password against a hash, or against the plain password of an older database.
bool passwordMatches(const QString &typed, const QString &stored);
