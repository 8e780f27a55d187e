// The crash and error reporter: a generic error with a message, kept in memory, written to the log and,
// when a file is set, appended to it as a JSON line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lull {

class Log;
class Time;

class CrashReporter {
 public:
  struct Report {
    float time;
    std::string message;
  };

  CrashReporter(Log& log) : log_(&log) {}
  void NotifyError(std::string_view message);
  const std::vector<Report>& reports() const { return reports_; }
  void SetFile(std::string path) { file_ = std::move(path); }
  void SetClock(const Time* t) { clock_ = t; }

 private:
  Log* log_;
  const Time* clock_ = nullptr;
  std::string file_;
  bool fileFailed_ = false;
  std::vector<Report> reports_;
};

}  // namespace lull
