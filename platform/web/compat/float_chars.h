// Float and double to text with the results std::to_chars gives (shortest round-trip text, or a
// fixed / scientific / general format with a precision). The browser toolchain's C++ library has
// integer to_chars only; libcxx_polyfill.h forwards the floating overloads here. Plain C++ and
// the C library's printf and strtod, so the desktop tests check it against the real to_chars.
#pragma once

#include <charconv>

namespace lull::web {

// Shortest text that reads back as the same value (as a float when `isFloat`), as
// std::to_chars(first, last, value) when `format` is left out, and as
// std::to_chars(first, last, value, format) otherwise.
std::to_chars_result FloatChars(char* first, char* last, double value, bool isFloat,
                                std::chars_format format = std::chars_format{});
// With a precision, as std::to_chars(first, last, value, format, precision): printf's %.Nf,
// %.Ne, %.Ng.
std::to_chars_result FloatChars(char* first, char* last, double value, std::chars_format format, int precision);

}  // namespace lull::web
