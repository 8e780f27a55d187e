/*
 * Turns a float or double into characters in the caller's buffer. Without a precision, it settles
 * NaN and infinity first, then prints with growing precision until the text reads back as the same
 * value, and picks scientific or fixed form. With a precision there is no search: the text is
 * measured, then printed. Put copies the result whole or not at all, with no terminating zero.
 */
#include "platform/web/compat/float_chars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace lull::web {
namespace {

std::to_chars_result Put(char* first, char* last, const char* text, size_t n) {
  if (static_cast<size_t>(last - first) < n) return {last, std::errc::value_too_large};
  std::memcpy(first, text, n);
  return {first + n, std::errc{}};
}

// A float arrives widened to double, so it is read back as a float: 0.1f is satisfied by "0.1",
// though its double value is not.
bool RoundTrips(const char* text, double value, bool isFloat) {
  return isFloat ? std::strtof(text, nullptr) == static_cast<float>(value) : std::strtod(text, nullptr) == value;
}

// The fewest digits that read back as the value, in printf's %e, %f or %g form.
std::string Shortest(double value, bool isFloat, char conversion) {
  char buf[512];
  const int digits = isFloat ? 9 : 17;  // enough for any value to read back
  const int maxPrecision = conversion == 'e' ? digits - 1 : conversion == 'g' ? digits : 400;
  for (int p = conversion == 'g' ? 1 : 0; p <= maxPrecision; ++p) {
    char printfFormat[8] = {'%', '.', '*', conversion, 0};
    std::snprintf(buf, sizeof buf, printfFormat, p, value);
    if (RoundTrips(buf, value, isFloat)) return buf;
  }
  return buf;
}

}  // namespace

std::to_chars_result FloatChars(char* first, char* last, double value, bool isFloat, std::chars_format format) {
  if (std::isnan(value)) {
    // NaN compares false with everything, so the sign comes from signbit, not from value < 0.
    const char* t = std::signbit(value) ? "-nan" : "nan";
    return Put(first, last, t, std::strlen(t));
  }
  if (std::isinf(value)) {
    const char* t = value < 0 ? "-inf" : "inf";
    return Put(first, last, t, std::strlen(t));
  }
  std::string text;
  if (format == std::chars_format::scientific) {
    text = Shortest(value, isFloat, 'e');
  } else if (format == std::chars_format::fixed) {
    text = Shortest(value, isFloat, 'f');
  } else if (format == std::chars_format::general) {
    // printf's %g choice of style at its default precision of 6, with the shortest digits.
    std::string sci = Shortest(value, isFloat, 'e');
    // 100000 prints as "1e+05", exponent 5, so it stays fixed; 1000000 gives 6 and stays
    // scientific.
    const int exponent = std::atoi(sci.c_str() + sci.find('e') + 1);
    text = exponent < -4 || exponent >= 6 ? sci : Shortest(value, isFloat, 'f');
  } else {
    // Plain: the shorter of the two, fixed when they tie.
    std::string sci = Shortest(value, isFloat, 'e');
    std::string fixed = Shortest(value, isFloat, 'f');
    // 1000 beats "1e+03" by four characters to five; 100000 loses to "1e+05".
    text = fixed.size() <= sci.size() ? fixed : sci;
  }
  return Put(first, last, text.data(), text.size());
}

std::to_chars_result FloatChars(char* first, char* last, double value, std::chars_format format, int precision) {
  if (precision < 0) precision = 6;
  char conversion = format == std::chars_format::fixed ? 'f' : format == std::chars_format::scientific ? 'e' : 'g';
  char printfFormat[8] = {'%', '.', '*', conversion, 0};
  int n = std::snprintf(nullptr, 0, printfFormat, precision, value);
  if (n < 0 || last - first < n) return {last, std::errc::value_too_large};
  // The extra byte holds snprintf's terminating zero, which Put leaves out.
  std::string buf(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(buf.data(), buf.size(), printfFormat, precision, value);
  return Put(first, last, buf.data(), static_cast<size_t>(n));
}

}  // namespace lull::web
