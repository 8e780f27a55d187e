// A regular expression compiled once (PCRE2, UTF-8 with Unicode word characters) and matched
// against whole texts, with bounded match work so hostile input cannot stall a frame.
//
// Public surface: Regex(pattern, limits), Regex::Ok(), Regex::CompileError(), Regex::FullMatch(),
// Regex::Match(), Regex::SetLimits(), RegexResult, RegexLimits, RegexCompileError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;

namespace lull {

enum class RegexResult {
  Match,
  NoMatch,
  // The match or depth limit ran out before an answer was found; treat as "no match".
  LimitExceeded,
  // The subject is not valid UTF-8; nothing was matched.
  InvalidUtf8,
  // The pattern did not compile (see Regex::CompileError()).
  NotCompiled,
};

// Bounds on the work of one match. With the defaults, a hostile 10 kB subject is given up on in
// about half a millisecond, while a sane pattern on sane input needs a few hundred steps.
struct RegexLimits {
  // Calls of PCRE2's internal match() function (backtracking steps), per match.
  uint32_t matchLimit = 20000;
  // Nesting depth of backtracking, per match.
  uint32_t depthLimit = 2000;
  // Heap memory for backtracking frames, in kibibytes.
  uint32_t heapLimitKiB = 2048;
};

struct RegexCompileError {
  std::string message;
  // Offset into the pattern, in bytes, where the compiler gave up.
  size_t offset = 0;
};

class Regex {
 public:
  explicit Regex(std::string_view pattern, const RegexLimits& limits = {});
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;
  Regex(Regex&& other) noexcept;
  Regex& operator=(Regex&& other) noexcept;

  bool Ok() const { return code_ != nullptr; }
  // Empty message when the pattern compiled.
  const RegexCompileError& CompileError() const { return error_; }

  // True when the whole text matches (anchored at both ends); limits hit and invalid UTF-8 are
  // "no match" here. Use Match() to tell those apart.
  bool FullMatch(std::string_view text) const { return Match(text) == RegexResult::Match; }
  RegexResult Match(std::string_view text) const;

  void SetLimits(const RegexLimits& limits);
  const RegexLimits& Limits() const { return limits_; }

 private:
  void Release();

  pcre2_real_code_8* code_ = nullptr;
  // Reused by every match; FullMatch is therefore not safe to call from two threads at once.
  pcre2_real_match_data_8* matchData_ = nullptr;
  pcre2_real_match_context_8* matchContext_ = nullptr;
  RegexLimits limits_;
  RegexCompileError error_;
};

}  // namespace lull
