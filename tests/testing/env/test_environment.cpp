// Compiled into every test program (not into the helper library, so it is always linked): points the
// tests at the source tree's shipped folder and scenarios when the environment does not, so a test
// program run by hand behaves as it does under CTest.
#include <cstdlib>

namespace {
const bool kEnvironmentSet = [] {
  setenv("LULL_SOURCE_DIR", LULL_SOURCE_TREE, 0);
  setenv("LULL_ASSETS_DIR", LULL_SOURCE_TREE "/assets", 0);
  return true;
}();
}  // namespace
