// How steady a session was, through the simulator: the share of its counted time that the sensor
// judged in the band. The scenario's strokes make the share known in frames: the speed window
// (half a second, 30 frames at 60 per second) is judged only once full, and a too-fast stroke is
// judged at once by the window's peak and for as long as one of its samples stays in the window.
#include <gtest/gtest.h>

#include "tests/app/scenario_files.h"

#include <nlohmann/json.hpp>

namespace lull {
namespace {

using nlohmann::json;
using testing_app::Scenario;
using testing_app::Simulate;

constexpr double kFrame = 1.0 / 60;  // the simulator's frame, seconds

TEST(SteadinessScenario, TheShareInTheBandIsWhatTheStrokesMake) {
  const json r = Simulate(Scenario("steadiness_fast_stretch"));
  const json& rows = r.at("diary").at("rows");
  ASSERT_EQ(rows.size(), 2u) << r.at("diary").dump();
  struct Case {
    const char* what;
    double unsteadyFrames;  // counted frames not in the band
  };
  const Case cases[] = {
      // The window fills in its first 29 frames: the 30th sample makes it full.
      {"even strokes from a first touch", 29},
      // The window is still full from the session before; 2 s of strokes far above the band, then
      // 29 frames until the last fast sample has left the window.
      {"a too-fast stretch in even strokes", 120 + 29},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    const json& row = rows.at(i);
    const double seconds = row.at("seconds").get<double>();
    ASSERT_TRUE(row.contains("steadiness")) << row.dump();
    const double expected = 100 * (1 - cases[i].unsteadyFrames * kFrame / seconds);
    EXPECT_NEAR(row.at("steadiness").get<double>(), expected, 100 * kFrame / seconds) << "within one frame";
  }
}

}  // namespace
}  // namespace lull
