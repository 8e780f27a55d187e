// The pause statistics overlay under the real pause gesture (the space key): opacity and zoom on
// real time while the clock stands, the viewing distance and line length from the field's size,
// the elastic count-up of the texts, their freeze while fading out, and the placement over the
// particle field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/touch_sensor.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/ui/flow_fixture.h"
#include "ui/pause_stats.h"

namespace lull::testing {
namespace {

// Seconds of "HH:MM:SS".
float Seconds(const std::string& t) {
  int h = 0, m = 0, s = 0;
  if (std::sscanf(t.c_str(), "%d:%d:%d", &h, &m, &s) != 3) return -1;
  return static_cast<float>(h * 3600 + m * 60 + s);
}

class Paused : public ::testing::Test {
 protected:
  // Without the screen flow the sensor sees no menu: presses always count and the gesture works.
  Paused() : f({.realEmission = false, .withFlow = false}) { f.s.sensor->displayTwoFingerPause = true; }
  void Start(float size) {
    f.Start();
    f.s.sizeEmission->SetSize(size);
  }
  float opacity() const { return f.s.pause->GetComponent<CanvasGroup>()->alpha; }
  Vec2 line(Image* l) const { return l->rectTransform()->sizeDelta; }

  FlowFixture f;
};

struct ZoomCase {
  const char* what;
  float size;
  float distance;  // at full zoom
  float line;      // full line length L
};

class PauseZoom : public Paused, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(PauseZoom, DistanceAndLinesFollowTheFieldSize) {
  const ZoomCase& c = GetParam();
  Start(c.size);
  // The screen flow would own the camera at rest; here it rests a little off-centre.
  f.s.camera->transform().SetPosition({0.5f, 0, -20});
  f.Stroke(60, 5);
  f.HoldSpace(true);
  f.Stroke(90, 5);
  EXPECT_FLOAT_EQ(opacity(), 1);
  EXPECT_FLOAT_EQ(f.engine->time().timeScale, 0) << "the clock stands while the overlay shows";
  EXPECT_TRUE(f.s.pause->zoomed());
  const Vec3 cam = f.s.camera->transform().position();
  if (c.distance > 20) {
    EXPECT_NEAR(cam.z, -c.distance, 1e-3f);
    EXPECT_FLOAT_EQ(cam.x, 0);
  } else {
    EXPECT_EQ(cam, (Vec3{0.5f, 0, -20})) << "at distance 20 the camera is not touched";
  }
  const float e = 1 - 1.f / 1024;  // Elastic at the end of its range
  for (Image* l : {f.s.leftLine, f.s.rightLine}) {
    EXPECT_NEAR(line(l).x, e * c.line, 1e-3f);
    EXPECT_FLOAT_EQ(line(l).y, 60);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PauseZoom,
                         ::testing::Values(ZoomCase{"size_40", 40, 60, 40.f / 60 * 320 - 40},
                                           ZoomCase{"size_10_stays_at_20", 10, 20, 120},
                                           ZoomCase{"size_2_5_no_lines", 2.5f, 20, 0},
                                           ZoomCase{"size_1_no_lines", 1, 20, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Paused, TheTimeCountsUpPastTheTrueValueAndSettlesJustBelowIt) {
  Start(10);
  for (int i = 0; i < 2000; ++i) f.Stroke(1, 5, 0.1f);  // a 200-second session
  f.HoldSpace(true);
  float peak = 0, halfway = -1, halfwayTruth = 0;
  for (int i = 0; i < 60; ++i) {
    f.Stroke(1, 5);
    const float shown = Seconds(f.s.timeText->text());
    peak = std::max(peak, shown);
    if (std::fabs(opacity() - 0.5f) < 1e-3f) {
      halfway = shown;
      halfwayTruth = f.s.sensor->currentTime();
    }
  }
  const float truth = f.s.sensor->currentTime();
  ASSERT_GT(truth, 200);
  ASSERT_LT(truth, 200.5f);
  // Elastic(0, 1, ·, 1) is 1.03125 halfway through the fade (206 s for a 200 s session) after
  // peaking at about 1.05 a little earlier.
  EXPECT_EQ(halfway, std::floor(1.03125f * halfwayTruth));
  EXPECT_GE(peak, std::floor(1.04f * truth));
  EXPECT_LE(peak, std::floor(1.06f * truth));
  // Fully shown: 1023/1024 of the truth, which drops below the whole second.
  EXPECT_EQ(Seconds(f.s.timeText->text()), std::floor(truth * (1 - 1.f / 1024)));
  EXPECT_EQ(f.s.timeText->text(), "00:03:19");
}

TEST_F(Paused, SizeTextOnlyWithTheSizeStatistics) {
  Start(20);
  for (bool sizes : {false, true}) {
    SCOPED_TRACE(sizes);
    f.s.sensor->displaySizeStats = sizes;
    f.Stroke(30, 5);
    f.HoldSpace(true);
    f.Stroke(60, 5);
    if (sizes) {
      std::string want;
      f.s.sensor->FloatToSize(20 * (1 - 1.f / 1024), want);
      EXPECT_EQ(f.s.sizeText->text(), want);
      EXPECT_FALSE(want.empty());
    } else {
      EXPECT_EQ(f.s.sizeText->text(), "");
    }
    f.HoldSpace(false);
    f.Release(120);
  }
}

TEST_F(Paused, ReleasedTheTextsFreezeWhileTheOverlayFadesAndTheZoomUndoes) {
  Start(40);
  f.Stroke(300, 5);
  f.HoldSpace(true);
  f.Stroke(90, 5);
  const std::string time = f.s.timeText->text();
  ASSERT_FALSE(time.empty());
  f.HoldSpace(false);
  f.Release(10);
  EXPECT_GT(opacity(), 0);
  EXPECT_LT(opacity(), 1);
  EXPECT_EQ(f.s.timeText->text(), time);
  f.Release(40);
  EXPECT_FLOAT_EQ(opacity(), 0);
  EXPECT_EQ(f.s.timeText->text(), time);
  EXPECT_TRUE(f.s.pause->zoomed()) << "the zoom takes a full second back";
  EXPECT_LT(f.s.camera->transform().position().z, -20);
  f.Release(15);
  EXPECT_FALSE(f.s.pause->zoomed());
  EXPECT_FLOAT_EQ(line(f.s.leftLine).x, 0);
}

TEST_F(Paused, TheOverlaySitsOverTheParticleField) {
  Start(10);
  f.s.sizeEmission->transform().SetPosition({3, 0, 0});
  f.Frames(2);
  // The camera renders into the blob texture (270 × 480) with a 60° vertical field of view from
  // 20 units away: the emitter lands right of the centre by this many canvas units.
  const Camera& cam = *f.s.camera;
  const float halfWidth = 20 * std::tan(30 * 3.14159265f / 180) * cam.aspect();
  const float canvasWidth = 1080.f / (1920.f / 1136);
  const Vec3 at = f.s.pause->transform().localPosition;
  EXPECT_NEAR(at.x, 3 / halfWidth * canvasWidth / 2, 0.05f);
  EXPECT_NEAR(at.y, 0, 1e-3f);
  EXPECT_NEAR(at.z, 20, 1e-3f) << "the camera-space depth";
}

}  // namespace
}  // namespace lull::testing
