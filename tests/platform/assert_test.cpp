// LULL_ASSERT: where assertions are on, a false condition stops the program with its file, line,
// condition and message; where they are off (Release) the condition is not even evaluated.
#include "platform/assert.h"

#include <gtest/gtest.h>

namespace lull {
namespace {

TEST(Assert, AFalseConditionStopsWithWhereAndWhyOnlyWhereAssertionsAreOn) {
  int evaluated = 0;
  LULL_ASSERT(++evaluated > 0, "never fails");
#ifdef LULL_ASSERTIONS
  EXPECT_EQ(evaluated, 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int* missing = nullptr;
  EXPECT_DEATH(LULL_ASSERT(missing, "look the component up first"),
               "assert_test\\.cpp:[0-9]+: assertion failed: missing: look the component up first");
#else
  EXPECT_EQ(evaluated, 0) << "off in this build: the condition must cost nothing";
#endif
}

}  // namespace
}  // namespace lull
