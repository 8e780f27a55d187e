// Included ahead of every source of the browser build: the two C++20 library pieces lull uses that
// the browser toolchain's C++ library (LLVM 14) lacks, std::bit_cast and the floating-point
// std::to_chars overloads. Where the library has them, nothing here is declared.
#pragma once

#ifdef __cplusplus
#include <charconv>
#include <cstring>
#include <type_traits>
#include <version>

#include "platform/web/compat/float_chars.h"

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

#if !defined(__cpp_lib_to_chars)
inline to_chars_result to_chars(char* first, char* last, float value) {
  return ::lull::web::FloatChars(first, last, value, true);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return ::lull::web::FloatChars(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  return ::lull::web::FloatChars(first, last, value, true, format);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return ::lull::web::FloatChars(first, last, value, false, format);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
  return ::lull::web::FloatChars(first, last, value, format, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
  return ::lull::web::FloatChars(first, last, value, format, precision);
}
#endif

}  // namespace std
#endif
