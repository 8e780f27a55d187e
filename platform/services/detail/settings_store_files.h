// What the settings store's sources share about its files: the busy timeouts, the type tags of the
// prefs table, and the checks of a path and of a database's shape. Only platform/services/
// settings_store*.cpp include it.
#pragma once

#include <string>

struct sqlite3;

namespace lull::settings_store_detail {

// Value type tags as stored in the table.
inline constexpr int kInt = 0, kFloat = 1, kString = 2;
// Opening may wait for another connection: it happens once, before the first frame.
inline constexpr int kOpenBusyMs = 2000;
// A write runs inside a frame: it gives up this soon and is retried later instead.
inline constexpr int kFrameBusyMs = 2;
// The last attempt at exit has no frame to keep.
inline constexpr int kShutdownBusyMs = 1000;
inline constexpr double kRetrySeconds = 1;

// ":memory:" and "" are stores of no file: nothing to check, move or fall back from.
bool OnDisk(const std::string& path);
// The data folder: the one the file sits in, whose lock file marks who writes it.
std::string LockFolder(const std::string& path);
// A result code that says the file itself is not a usable database, as opposed to one that cannot
// be reached or written just now.
bool Damage(int code);
// An empty or missing file is a store not yet written; anything else starts with the header.
bool HasDatabaseHeader(const std::string& path);
// A path as the path part of a file: URI.
std::string UriPath(const std::string& path);
// The prefs and diary tables (where there are any) are of the shape the store reads and writes;
// false and `why` otherwise.
bool ShapeIsTheStores(sqlite3* db, std::string& why);

}  // namespace lull::settings_store_detail
