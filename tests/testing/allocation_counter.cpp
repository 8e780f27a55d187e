#include "tests/testing/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {
// Per thread, so library threads (audio mixing, HTTP) do not disturb a count.
thread_local int tDepth = 0;
thread_local long tCount = 0;
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define LULL_COUNT_ALLOCATIONS 0
#else
#define LULL_COUNT_ALLOCATIONS 1

namespace {
void* Allocate(std::size_t n) noexcept {
  if (tDepth > 0) ++tCount;
  return std::malloc(n ? n : 1);
}
void* AllocateOrThrow(std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Every plain, array and nothrow form goes to malloc and free, so the matching release is always
// ours; the aligned forms stay the library's, in pairs.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) { return AllocateOrThrow(n); }
void* operator new[](std::size_t n) { return AllocateOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace lull::testing {

AllocationScope::AllocationScope() {
  if (tDepth++ == 0) tCount = 0;
}
AllocationScope::~AllocationScope() { --tDepth; }
long AllocationScope::count() const { return tCount; }
bool AllocationScope::available() { return LULL_COUNT_ALLOCATIONS; }

}  // namespace lull::testing
