/*
 * Reads the system wall clock as fractional seconds since its epoch.
 */
#include "platform/scene/time.h"

#include <chrono>

namespace lull {

double Time::SystemUtc() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace lull
