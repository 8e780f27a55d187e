/*
 * Reads the system's wall clock and the user's offset from UTC.
 */
#include "platform/time/time.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace lull {

double Time::SystemUtc() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int Time::LocalOffsetSeconds(double utc) const {
  if (localOffset_) return *localOffset_;
  if (!std::isfinite(utc)) return 0;
  // Floor keeps instants before 1970 in their own second: -0.5 becomes -1, where a bare cast gives
  // 0.
  const std::time_t t = static_cast<std::time_t>(std::floor(utc));
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

}  // namespace lull
