// LULL_ASSERT(cond, "message"): a programmer's mistake stops the program where it is made, with
// the file, the line and what to do instead, rather than surfacing later as a null dereference or
// a silently skipped step. Active where LULL_ASSERTIONS is defined (the sanitizer build, CMake
// option LULL_ASSERTIONS); elsewhere the condition is not evaluated. Never use it for bad input
// from outside (files, the network, scenarios): that is logged and the old state kept.
#pragma once

namespace lull {

// Writes "file:line: assertion failed: condition: message" to stderr and aborts.
[[noreturn]] void AssertionFailed(const char* file, int line, const char* condition, const char* message);

}  // namespace lull

#ifdef LULL_ASSERTIONS
#define LULL_ASSERT(cond, message) \
  ((cond) ? static_cast<void>(0) : ::lull::AssertionFailed(__FILE__, __LINE__, #cond, message))
#else
#define LULL_ASSERT(cond, message) static_cast<void>(sizeof(!(cond)))
#endif
