#include "platform/text/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <utility>

namespace lull {

Regex::Regex(std::string_view pattern, const RegexLimits& limits) : limits_(limits) {
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  // UCP makes \w, \d and \b follow Unicode properties, so a local part in any script is a run of
  // word characters. The pattern itself must be valid UTF-8 as well.
  code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), PCRE2_UTF | PCRE2_UCP, &errorCode,
                        &errorOffset, nullptr);
  if (code_ == nullptr) {
    PCRE2_UCHAR buffer[256];
    int length = pcre2_get_error_message(errorCode, buffer, sizeof buffer);
    error_.message = length > 0 ? std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length))
                                : "unknown pattern error " + std::to_string(errorCode);
    error_.offset = errorOffset;
    return;
  }
  matchData_ = pcre2_match_data_create_from_pattern(code_, nullptr);
  matchContext_ = pcre2_match_context_create(nullptr);
  if (matchData_ == nullptr || matchContext_ == nullptr) {
    Release();
    error_.message = "out of memory while preparing the pattern";
    return;
  }
  SetLimits(limits);
}

Regex::~Regex() { Release(); }

Regex::Regex(Regex&& other) noexcept
    : code_(std::exchange(other.code_, nullptr)),
      matchData_(std::exchange(other.matchData_, nullptr)),
      matchContext_(std::exchange(other.matchContext_, nullptr)),
      limits_(other.limits_),
      error_(std::move(other.error_)) {}

Regex& Regex::operator=(Regex&& other) noexcept {
  if (this != &other) {
    Release();
    code_ = std::exchange(other.code_, nullptr);
    matchData_ = std::exchange(other.matchData_, nullptr);
    matchContext_ = std::exchange(other.matchContext_, nullptr);
    limits_ = other.limits_;
    error_ = std::move(other.error_);
  }
  return *this;
}

void Regex::Release() {
  pcre2_match_context_free(matchContext_);
  pcre2_match_data_free(matchData_);
  pcre2_code_free(code_);
  matchContext_ = nullptr;
  matchData_ = nullptr;
  code_ = nullptr;
}

void Regex::SetLimits(const RegexLimits& limits) {
  limits_ = limits;
  if (matchContext_ == nullptr) return;
  pcre2_set_match_limit(matchContext_, limits.matchLimit);
  pcre2_set_depth_limit(matchContext_, limits.depthLimit);
  pcre2_set_heap_limit(matchContext_, limits.heapLimitKiB);
}

RegexResult Regex::Match(std::string_view text) const {
  if (code_ == nullptr) return RegexResult::NotCompiled;
  // Anchoring at match time (rather than relying on ^ and $) makes the match cover the whole
  // text: a pattern's $ alone would also accept a text that ends in one extra line feed.
  int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                       PCRE2_ANCHORED | PCRE2_ENDANCHORED, matchData_, matchContext_);
  if (rc >= 0) return RegexResult::Match;
  switch (rc) {
    case PCRE2_ERROR_NOMATCH:
    case PCRE2_ERROR_PARTIAL:
      return RegexResult::NoMatch;
    case PCRE2_ERROR_MATCHLIMIT:
    case PCRE2_ERROR_DEPTHLIMIT:
    case PCRE2_ERROR_HEAPLIMIT:
      return RegexResult::LimitExceeded;
    default:
      // PCRE2 numbers its UTF-8 subject errors contiguously from ERR1 (-3) to ERR21 (-23).
      if (rc <= PCRE2_ERROR_UTF8_ERR1 && rc >= PCRE2_ERROR_UTF8_ERR21) return RegexResult::InvalidUtf8;
      // Anything else (out of memory, internal errors) cannot be answered: count it as a limit.
      return RegexResult::LimitExceeded;
  }
}

}  // namespace lull
