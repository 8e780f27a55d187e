// The product-analytics tracker: events by name with string properties, and timed events whose
// elapsed seconds are carried by the next send of the same name. Events are kept in memory and,
// when a file is set, appended to it as JSON lines. Nothing leaves the machine.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lull {

class Log;
class Time;

class Analytics {
 public:
  struct Event {
    float time;  // unscaled seconds since the first frame
    std::string event;
    std::vector<std::pair<std::string, std::string>> props;
    std::optional<float> elapsed;  // seconds since the matching StartTimedEvent
  };
  using Props = std::initializer_list<std::pair<std::string_view, std::string_view>>;

  void SendEvent(std::string_view name, Props props = {});
  void StartTimedEvent(std::string_view name);

  const std::vector<Event>& events() const { return events_; }
  int Count(std::string_view name) const;
  // Appends every event to this file as one JSON object per line (created with its folder).
  void SetFile(std::string path) { file_ = std::move(path); }
  void SetClock(const Time* t) { clock_ = t; }
  // Where a file that cannot be written is reported (once).
  void SetLog(Log* log) { log_ = log; }

 private:
  float Now() const;
  const Time* clock_ = nullptr;
  Log* log_ = nullptr;
  bool fileFailed_ = false;
  std::string file_;
  std::vector<Event> events_;
  std::map<std::string, float, std::less<>> timed_;
};

}  // namespace lull
