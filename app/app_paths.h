// Where the program finds its shipped folder: --assets-dir, else assets/ next to the executable,
// else the installed share folder; and whether a folder is one.
#pragma once

#include <optional>
#include <string>

namespace lull {

std::string FindAssetsDir(const std::string& override);

// Why `dir` cannot serve as the shipped folder (its name is not UTF-8, it is not a folder, or the
// files every start reads are missing from it); nullopt when it can.
std::optional<std::string> AssetsDirProblem(const std::string& dir);

}  // namespace lull
