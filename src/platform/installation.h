#pragma once

/// The names of the user's data in an installation folder: all that an update must leave alone.
namespace installation {

inline constexpr char databaseFile[] = "database.sqlite";
inline constexpr char backupFolder[] = "backup database";
inline constexpr char workbookFolder[] = "XLSFiles";
inline constexpr char outboxFolder[] = "gasagzavni";

} // namespace installation
