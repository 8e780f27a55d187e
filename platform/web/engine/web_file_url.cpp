// The browser version of platform/net/file_url.cpp: a page opens no file:// addresses (its files
// live in the program's own preloaded folder), so there is none to give.
#include "platform/net/file_url.h"

namespace lull {

std::string FileUrl(const std::string&) { return {}; }

}  // namespace lull
