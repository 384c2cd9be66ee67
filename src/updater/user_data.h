#pragma once

class QString;

/// Whether a name at the top of an installation is the user's: the database, its journals, or a folder that Tarvex
/// writes into. Every spelling counts that leads to the same file on Windows.
bool isUserData(const QString &name);
