// Where lull keeps its files: settings in $XDG_DATA_HOME/lull (default ~/.local/share/lull), analytics
// and crash reports in $XDG_STATE_HOME/lull (default ~/.local/state/lull).
#pragma once

#include <string>
#include <string_view>

namespace lull {

std::string DefaultDataDir();
std::string DefaultStateDir();
// The user's documents folder: XDG_DOCUMENTS_DIR from the environment or from
// $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config/user-dirs.dirs), else ~/Documents.
std::string DocumentsDir();
// Writes `bytes` as a new file `name` in `dir` (creating it): never over an existing file (a "-2",
// "-3", ... before the extension instead), through a temporary file renamed into place, so a reader
// never sees half of it. Returns the path written, or empty with `error` set.
std::string WriteNewFile(const std::string& dir, const std::string& name, std::string_view bytes, std::string& error);
// Creates the folder and its parents; false when it cannot.
bool EnsureDir(const std::string& path);
// Appends one line to a file, creating its folder; used for the JSON-lines logs.
bool AppendLine(const std::string& path, const std::string& line);

}  // namespace lull
