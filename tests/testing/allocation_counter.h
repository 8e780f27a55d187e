// Counts heap allocations made on the calling thread while a scope is open, through a replacement of
// the global allocation functions in this test helper library. A test program gets the replacement
// by using AllocationScope. Under AddressSanitizer the replacement is left out (it would hide the
// sanitizer's new/delete pairing checks), and available() is false: such tests skip.
#pragma once

namespace lull::testing {

class AllocationScope {
 public:
  AllocationScope();
  ~AllocationScope();
  AllocationScope(const AllocationScope&) = delete;
  AllocationScope& operator=(const AllocationScope&) = delete;
  long count() const;
  static bool available();
};

}  // namespace lull::testing
