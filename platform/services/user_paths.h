// Where lull keeps its files: settings in $XDG_DATA_HOME/lull (default ~/.local/share/lull), analytics
// and crash reports in $XDG_STATE_HOME/lull (default ~/.local/state/lull). Without HOME (and without
// the XDG variable) a folder is not guessed: the functions return an empty path, and the caller
// says what to set instead.
#pragma once

#include <string>

namespace lull {

std::string DefaultDataDir();
std::string DefaultStateDir();
// The user's documents folder: XDG_DOCUMENTS_DIR from the environment or from
// $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config/user-dirs.dirs), else ~/Documents.
std::string DocumentsDir();  // empty when neither HOME nor the variable is set
// Creates the folder and its parents; false when it cannot, with the reason in `why` when given.
bool EnsureDir(const std::string& path, std::string* why = nullptr);

}  // namespace lull
