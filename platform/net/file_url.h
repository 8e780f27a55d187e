// The file:// address of a file on this machine, as a browser or a desktop opener takes it.
//
// Public surface: FileUrl.
#pragma once

#include <string>

namespace lull {

// `file://` and the absolute path `path`, percent-encoded (every byte but the unreserved
// characters and the slashes, in lower-case hex as libcurl's URL API writes them, so a folder with
// a space or a '#' still names the file). Empty when `path` is not absolute.
std::string FileUrl(const std::string& path);

}  // namespace lull
