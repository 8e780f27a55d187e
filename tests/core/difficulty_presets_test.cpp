// Difficulty presets: the band interpolated between neighbouring presets, the name of the nearest
// one (halves to even), a single preset, and values outside [0, 1] or no presets at all refused
// with a log line instead of reading outside the array.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/touch_sensor.h"
#include "tests/core/touch_sensor_rig.h"

namespace lull {
namespace {

using testing::SensorRig;

// From easy to hard the minimum rises while the maximum falls, so the band narrows from both ends.
// All three numbers differ between presets, so a mix-up of neighbours or fields shows in the
// results.
const TouchSensor::Settings kEasy{"id_easy", 1, 10, 1.1f};
const TouchSensor::Settings kMedium{"id_medium", 2, 8, 1.2f};
const TouchSensor::Settings kHard{"id_hard", 3, 6, 1.4f};

struct Band {
  float min, max, hard;
};

// Failures in here report this helper's lines, so callers looping over values add a SCOPED_TRACE
// to tell which one failed.
void ExpectBand(const TouchSensor& s, Band b) {
  EXPECT_FLOAT_EQ(s.minSpeed, b.min);
  EXPECT_FLOAT_EQ(s.maxSpeed, b.max);
  EXPECT_FLOAT_EQ(s.hardSpeedLimit, b.hard);
}

TEST(DifficultyPresets, ThreePresets) {
  struct Case {
    float f;
    Band band;
    const char* name;
  };
  // With three presets a value f sits at x = f * 2. For 0.6, x = 1.2: a fifth of the way from
  // medium to hard gives 2 + 0.2 = 2.2, 8 - 0.4 = 7.6 and 1.2 + 0.04 = 1.24, and the nearest
  // preset is 1.
  const Case cases[] = {
      {0, {1, 10, 1.1f}, "Easy"},
      {0.25f, {1.5f, 9, 1.15f}, "Easy"},  // x = 0.5 rounds to 0
      {0.5f, {2, 8, 1.2f}, "Medium"},
      {0.75f, {2.5f, 7, 1.3f}, "Hard"},  // x = 1.5 rounds to 2
      {0.6f, {2.2f, 7.6f, 1.24f}, "Medium"},
      {1, {3, 6, 1.4f}, "Hard"},
  };
  SensorRig rig;
  rig.sensor->settings = {kEasy, kMedium, kHard};
  rig.Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    rig.sensor->ApplyDifficulty(c.f);
    ExpectBand(*rig.sensor, c.band);
    EXPECT_EQ(rig.sensor->DifficultyName(c.f), c.name);
  }
  // The names expected above are texts, not ids, so a failed lookup of the easy one would have
  // left this line in the log.
  EXPECT_EQ(rig.engine->log().Count("Didn't find id \"id_easy\""), 0);
}

TEST(DifficultyPresets, OnePresetForEveryValue) {
  SensorRig rig;
  // There is no second preset to interpolate towards, so every value must give this band
  // unchanged.
  rig.sensor->settings = {kMedium};
  rig.Start();
  for (float f : {0.f, 0.3f, 0.5f, 1.f}) {
    SCOPED_TRACE(f);
    rig.sensor->ApplyDifficulty(f);
    ExpectBand(*rig.sensor, {2, 8, 1.2f});
    EXPECT_EQ(rig.sensor->DifficultyName(f), "Medium");
  }
}

TEST(DifficultyPresets, OutOfRangeValuesAreClampedWithALogLine) {
  struct Case {
    float f;
    Band band;
    const char* name;
  };
  // NaN compares false with both bounds, so a plain below-0 or above-1 check would let it through;
  // it is expected to act as 0.
  const Case cases[] = {
      {-0.5f, {1, 10, 1.1f}, "Easy"},
      {1.5f, {3, 6, 1.4f}, "Hard"},
      {NAN, {1, 10, 1.1f}, "Easy"},
      {INFINITY, {3, 6, 1.4f}, "Hard"},
  };
  SensorRig rig;
  rig.sensor->settings = {kEasy, kMedium, kHard};
  rig.Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    // Cleared for each case so that the count below covers this value's two calls alone.
    rig.engine->log().Clear();
    rig.sensor->ApplyDifficulty(c.f);
    ExpectBand(*rig.sensor, c.band);
    EXPECT_EQ(rig.sensor->DifficultyName(c.f), c.name);
    int lines = 0;
    for (const Log::Line& l : rig.engine->log().lines())
      lines += l.line.find("outside [0, 1]") != std::string::npos ? 1 : 0;
    // ApplyDifficulty and DifficultyName each check the value themselves, so neither relies on the
    // other having been called.
    EXPECT_EQ(lines, 2) << "one for each call";
  }
}

TEST(DifficultyPresets, NoPresetsLeaveTheBandAndNameNothing) {
  SensorRig rig;
  rig.Start();
  // Set after Start, to numbers that match none of the presets above, so an unchanged band is
  // recognisable.
  rig.sensor->minSpeed = 1.5f;
  rig.sensor->maxSpeed = 12;
  rig.sensor->hardSpeedLimit = 1.3f;
  // Whatever Start logged is dropped, so both messages below must come from the calls that follow.
  rig.engine->log().Clear();
  rig.sensor->ApplyDifficulty(0.5f);
  ExpectBand(*rig.sensor, {1.5f, 12, 1.3f});
  EXPECT_EQ(rig.sensor->DifficultyName(0.5f), "");
  EXPECT_TRUE(rig.engine->log().Contains("ApplyDifficulty: no difficulty presets, speed band unchanged"));
  EXPECT_TRUE(rig.engine->log().Contains("DifficultyName: no difficulty presets"));
}

}  // namespace
}  // namespace lull
