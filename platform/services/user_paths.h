// Where lull keeps its files: settings in $XDG_DATA_HOME/lull (default ~/.local/share/lull), analytics
// and crash reports in $XDG_STATE_HOME/lull (default ~/.local/state/lull).
#pragma once

#include <string>

namespace lull {

std::string DefaultDataDir();
std::string DefaultStateDir();
// Creates the folder and its parents; false when it cannot.
bool EnsureDir(const std::string& path);
// Appends one line to a file, creating its folder; used for the JSON-lines logs.
bool AppendLine(const std::string& path, const std::string& line);

}  // namespace lull
