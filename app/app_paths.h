// Where the program finds its shipped folder: --assets-dir, else assets/ next to the executable,
// else the installed share folder.
#pragma once

#include <string>

namespace lull {

std::string FindAssetsDir(const std::string& override);

}  // namespace lull
