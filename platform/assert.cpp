/*
 * Prints the failed condition to stderr and flushes it before aborting, since abort need not flush
 * streams.
 */
#include "platform/assert.h"

#include <cstdio>
#include <cstdlib>

namespace lull {

void AssertionFailed(const char* file, int line, const char* condition, const char* message) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", file, line, condition, message);
  std::fflush(stderr);
  std::abort();
}

}  // namespace lull
