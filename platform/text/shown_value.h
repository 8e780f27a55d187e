// A value from outside (an option's argument, a file name) as a message may echo it: ill-formed
// UTF-8 and control characters (which a terminal would act on) become U+FFFD, and a long value is
// cut after `maxChars` characters with an ellipsis, so one refusal stays one readable line.
//
// Public surface: ShownValue, kShownValueChars.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lull {

inline constexpr size_t kShownValueChars = 120;

std::string ShownValue(std::string_view text, size_t maxChars = kShownValueChars);

}  // namespace lull
