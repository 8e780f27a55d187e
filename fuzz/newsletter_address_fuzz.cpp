// Whatever the user types into the sign-up field is matched against the address pattern on every
// edit. The match must stay bounded and give one of its documented answers, and an answer of "match"
// must be an address with exactly one '@' and something on both sides.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "newsletter/newsletter_controller.h"
#include "platform/text/regex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const lull::Regex address(lull::NewsletterController::kAddressPattern);
  if (!address.Ok()) std::abort();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  lull::RegexResult r = address.Match(text);
  switch (r) {
    case lull::RegexResult::Match: {
      size_t at = text.find('@');
      if (at == 0 || at == std::string_view::npos || at + 1 == text.size() ||
          text.find('@', at + 1) != std::string_view::npos)
        std::abort();
      break;
    }
    case lull::RegexResult::NoMatch:
    case lull::RegexResult::LimitExceeded:
    case lull::RegexResult::InvalidUtf8:
      break;
    case lull::RegexResult::NotCompiled:
      std::abort();
  }
  return 0;
}
