// The developer log: plain text lines, echoed to stderr and kept in memory with their time (tests,
// the simulator's report). Memory keeps a bounded tail: the latest kTailLines lines at least, so a
// process that runs for days holds no more log than one that just started.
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

  // Lines always kept; older ones go in batches once a quarter more has piled up, so a write
  // moves the tail only now and then.
  static constexpr size_t kTailLines = 8192;

  bool echoToStderr = true;
  // Lines that begin with one of these are a developer's (the reference screen size, the GL
  // version): kept in memory like every line, but not echoed to the console a user sees.
  std::vector<std::string> quietPrefixes;

  void Write(std::string_view line);
  // The kept tail, oldest first.
  const std::vector<Line>& lines() const { return lines_; }
  // Lines written but no longer kept.
  size_t droppedLines() const { return dropped_; }
  bool Contains(std::string_view line) const;
  int Count(std::string_view line) const;
  void Clear() {
    dropped_ += lines_.size();
    lines_.clear();
  }

  void SetClock(const Time* t) { clock_ = t; }

 private:
  const Time* clock_ = nullptr;
  std::vector<Line> lines_;
  size_t dropped_ = 0;
};

}  // namespace lull
