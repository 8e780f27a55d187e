// The developer log: plain text lines, kept in memory with their time (tests, the simulator's report)
// and echoed to stderr.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lull {

class Time;

class Log {
 public:
  struct Line {
    float time;  // unscaled seconds since the first frame
    std::string line;
  };

  bool echoToStderr = true;

  void Write(std::string_view line);
  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view line) const;
  int Count(std::string_view line) const;
  void Clear() { lines_.clear(); }

  void SetClock(const Time* t) { clock_ = t; }

 private:
  const Time* clock_ = nullptr;
  std::vector<Line> lines_;
};

}  // namespace lull
