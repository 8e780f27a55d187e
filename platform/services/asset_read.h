// One read of a shipped file with AssetFiles' rules: only a regular file, its size checked before
// any byte is read, never more than `maxBytes` taken. Shared by every AssetFiles backend (a worker
// thread on the desktop, the page's one thread in the browser).
//
// Public surface: ReadAssetFile.
#pragma once

#include <string>
#include <string_view>

#include "platform/services/asset_files.h"

namespace lull {

// Reads `full`; `shown` is the path the error texts name.
AssetFiles::Result ReadAssetFile(const std::string& full, std::string_view shown, size_t maxBytes);

}  // namespace lull
