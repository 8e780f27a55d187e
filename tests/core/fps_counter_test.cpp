// The frame-rate meter: interval means of the per-frame rates, the readout and its colours on the
// overlay or on a text element, the initial 30, frames of no time, and the inspector names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/fps_counter.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/text.h"

namespace lull {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kYellow{1, 235.f / 255, 4.f / 255, 1};
constexpr Color kGreen{0, 1, 0, 1};

class FPSCounterTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.log().echoToStderr = false; }
  FPSCounter& Make(bool withText, float interval = 0.5f) {
    SceneObject& o = engine.CreateEmptyScene().CreateObject("FPS");
    if (withText) text = &o.AddComponent<Text>();
    FPSCounter& c = o.AddComponent<FPSCounter>();
    c.updateInterval = interval;
    engine.ActivateScene();
    return c;
  }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  std::string LabelText() { return engine.overlay().count() ? engine.overlay().label(0).text.data() : ""; }

  Engine engine;
  Text* text = nullptr;
};

TEST_F(FPSCounterTest, IntervalReadoutAndColour) {
  struct Case {
    float dt;
    int framesPerInterval;  // 0.5 s of frames
    float fps;
    const char* readout;
    Color color;
  };
  const Case cases[] = {
      {1.f / 60, 30, 60, "60.00 FPS", kGreen},
      {1.f / 20, 10, 20, "20.00 FPS", kYellow},
      {1.f / 8, 4, 8, "8.00 FPS", kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readout);
    FPSCounter& counter = Make(false);
    Frames(c.framesPerInterval - 1, c.dt);
    EXPECT_EQ(counter.fps(), 30) << "before the interval ends";
    EXPECT_EQ(engine.overlay().count(), 0u) << "nothing to show yet";
    Frames(1, c.dt);
    EXPECT_NEAR(counter.fps(), c.fps, 1e-3f);
    ASSERT_EQ(engine.overlay().count(), 1u);
    const Overlay::Label& l = engine.overlay().label(0);
    EXPECT_EQ(std::string(l.text.data()), c.readout);
    EXPECT_EQ(l.color, c.color);
    EXPECT_EQ(l.rect, Rect(10, 10, 200, 20));
  }
}

// Rates of exactly 30 and 10 (from frame times that floats hold exactly) sit at the colour steps:
// "below" is strict, so each takes the better colour.
TEST_F(FPSCounterTest, ColourSteps) {
  struct Case {
    float interval;
    std::vector<float> deltas;
    const char* readout;
    Color color;
  };
  const Case cases[] = {
      // Seven frames at 32 Hz and one at 16 Hz: (7 * 32 + 16) / 8 = 30.
      {0.28125f, {1.f / 32, 1.f / 32, 1.f / 32, 1.f / 32, 1.f / 32, 1.f / 32, 1.f / 32, 1.f / 16}, "30.00 FPS", kGreen},
      // Three at 8 Hz and one at 16 Hz: (3 * 8 + 16) / 4 = 10.
      {0.4375f, {1.f / 8, 1.f / 8, 1.f / 8, 1.f / 16}, "10.00 FPS", kYellow},
      {0.25f, {1.f / 4}, "4.00 FPS", kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readout);
    FPSCounter& counter = Make(false, c.interval);
    for (size_t i = 0; i + 1 < c.deltas.size(); ++i) engine.Frame(c.deltas[i]);
    ASSERT_EQ(counter.fps(), 30) << "the interval ends with its last frame, not before";
    engine.Frame(c.deltas.back());
    EXPECT_EQ(LabelText(), c.readout);
    ASSERT_EQ(engine.overlay().count(), 1u);
    EXPECT_EQ(engine.overlay().label(0).color, c.color);
  }
}

TEST_F(FPSCounterTest, MeanOfFrameRatesNotFramesOverTime) {
  FPSCounter& counter = Make(false, 0.04f);
  // 30 Hz then 90 Hz: rates average to 60, while 2 frames in 4/90 s would be 45.
  engine.Frame(1.f / 30);
  engine.Frame(1.f / 90);
  EXPECT_NEAR(counter.fps(), 60, 1e-3f);
}

TEST_F(FPSCounterTest, ReadoutStaysUntilTheNextInterval) {
  FPSCounter& counter = Make(false);
  Frames(30, 1.f / 60);
  ASSERT_EQ(LabelText(), "60.00 FPS");
  // The next interval runs slower; until it ends the old readout is drawn every frame.
  for (int i = 0; i < 9; ++i) {
    engine.Frame(1.f / 20);
    ASSERT_EQ(LabelText(), "60.00 FPS") << i;
  }
  engine.Frame(1.f / 20);
  EXPECT_EQ(LabelText(), "20.00 FPS");
  EXPECT_NEAR(counter.fps(), 20, 1e-3f);
}

TEST_F(FPSCounterTest, FramesOfNoTimeAreLeftOut) {
  FPSCounter& counter = Make(false);
  Frames(10, 0);
  EXPECT_EQ(counter.fps(), 30);
  Frames(29, 1.f / 60);
  Frames(10, 0);
  EXPECT_EQ(counter.fps(), 30) << "no time passed: the interval is not over";
  Frames(1, 1.f / 60);
  ASSERT_TRUE(std::isfinite(counter.fps()));
  EXPECT_NEAR(counter.fps(), 60, 1e-3f);
}

TEST_F(FPSCounterTest, WritesToATextOnItsObjectInsteadOfTheOverlay) {
  FPSCounter& counter = Make(true);
  Frames(10, 1.f / 20);
  EXPECT_NEAR(counter.fps(), 20, 1e-3f);
  EXPECT_EQ(text->text(), "20.00 FPS");
  EXPECT_EQ(text->color(), kYellow);
  EXPECT_EQ(engine.overlay().count(), 0u);
  Frames(30, 1.f / 60);
  EXPECT_EQ(text->text(), "60.00 FPS");
  EXPECT_EQ(text->color(), kGreen);
}

TEST_F(FPSCounterTest, TwoDecimals) {
  Make(false, 0.001f);  // every frame ends an interval
  engine.Frame(1 / 59.94f);
  EXPECT_EQ(LabelText(), "59.94 FPS");
  engine.Frame(1 / 123.456f);
  EXPECT_EQ(LabelText(), "123.46 FPS");
}

TEST_F(FPSCounterTest, InspectorNames) {
  FPSCounter& counter = Make(false);
  Inspector in = Inspector::Reader(engine.scene());
  counter.Inspect(in);
  EXPECT_EQ(in.out().at("updateInterval"), 0.5);
  EXPECT_EQ(in.out().at("fps"), 30);

  Inspector w = Inspector::Writer(engine.scene(), "updateInterval", 0.25);
  counter.Inspect(w);
  EXPECT_TRUE(w.found());
  EXPECT_EQ(counter.updateInterval, 0.25f);
}

}  // namespace
}  // namespace lull
