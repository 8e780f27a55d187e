// File addresses: everything but the unreserved characters and the slashes is percent-encoded,
// so a folder named with a space, a '#', a '%' or a non-ASCII letter still names the file.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/net/file_url.h"

namespace lull {
namespace {

// Percent-encodings in upper case: libcurl's versions differ in the case of the hex digits, which
// RFC 3986 counts as the same address.
std::string HexUpper(std::string url) {
  for (size_t i = 0; i < url.size(); ++i)
    if (url[i] == '%' && i + 2 < url.size())
      for (size_t k = i + 1; k <= i + 2; ++k)
        url[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(url[k])));
  return url;
}

TEST(FileUrl, EncodesWhatAPathMayHoldAndRefusesRelativePaths) {
  struct Case {
    const char* path;
    const char* url;
  };
  const Case cases[] = {
      {"/usr/share/doc/lull/README.md", "file:///usr/share/doc/lull/README.md"},
      {"/home/me/my src/README.md", "file:///home/me/my%20src/README.md"},
      {"/tmp/a#b?c%d/README.md", "file:///tmp/a%23b%3Fc%25d/README.md"},
      {"/tmp/caf\xC3\xA9/README.md", "file:///tmp/caf%C3%A9/README.md"},
      {"/tmp/a-b_c.d~e/README.md", "file:///tmp/a-b_c.d~e/README.md"},
      {"README.md", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HexUpper(FileUrl(c.path)), c.url) << c.path;
}

}  // namespace
}  // namespace lull
