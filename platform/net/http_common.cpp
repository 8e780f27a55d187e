/*
 * Text helpers that need no connection: they screen URLs, word failure statuses and encode form
 * fields. An empty result from HttpRefusalOf means the URL may go ahead, and an empty reason
 * phrase means the status has none listed here, in which case HttpStatusText gives the bare
 * number.
 */
#include "platform/net/http_common.h"

#include <cctype>

#include "platform/net/http_client.h"

namespace lull {
namespace {

// Only s is folded to lower case, so prefix must already be lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::string HttpRefusalOf(std::string_view url) {
  if (url.empty()) return "empty URL";
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) {
    return "unsupported URL (only http and https are allowed): " + std::string(url);
  }
  // A string_view can carry a NUL, at which code reading the URL as a C string would stop early.
  if (url.find('\0') != std::string_view::npos) return "malformed URL (contains a NUL byte)";
  return {};
}

std::string_view HttpReasonPhrase(long status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 410:
      return "Gone";
    case 413:
      return "Content Too Large";
    case 415:
      return "Unsupported Media Type";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    default:
      return {};
  }
}

std::string HttpStatusText(long status) {
  std::string text = std::to_string(status);
  if (std::string_view reason = HttpReasonPhrase(status); !reason.empty()) {
    text += ' ';
    text += reason;
  }
  return text;
}

std::string EncodeForm(const std::vector<FormField>& fields) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  auto append = [&out](std::string_view text) {
    for (char ch : text) {
      const auto c = static_cast<unsigned char>(ch);
      // isalnum depends on the locale and may accept bytes above ASCII; the 0x80 test keeps those
      // encoded, so the UTF-8 bytes C3 A9 become %C3%A9.
      if (std::isalnum(c) != 0 && c < 0x80) {
        out += ch;
      } else if (c == '*' || c == '-' || c == '.' || c == '_') {
        out += ch;
      } else if (c == ' ') {
        out += '+';
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
      }
    }
  };
  for (size_t i = 0; i < fields.size(); ++i) {
    // The separator goes between pairs, so no fields give an empty string. The pair ("a b", "1&2")
    // becomes a+b=1%262, and the encoded '&' cannot be mistaken for a separator.
    if (i > 0) out += '&';
    append(fields[i].first);
    out += '=';
    append(fields[i].second);
  }
  return out;
}

}  // namespace lull
