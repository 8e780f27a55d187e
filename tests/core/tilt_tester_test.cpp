// The motion-sensor tester driven through real frames with scripted sensor readings, and the two
// number formats of its readout.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/tilt_tester.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lull {
namespace {

// Sixty of these frames make one second, which the goodness test relies on.
constexpr float kDt = 1.f / 60;

// The formatters return the number of characters written, and the string is built from that
// length, not from a terminator. The call that fills buf is an argument, so it has finished before
// the constructor reads buf.
std::string General(float v) {
  char buf[32];
  return std::string(buf, TiltTester::FormatGeneral(v, buf));
}
// The buffer is larger than in General because fixed notation spells out each integer digit: the
// lowest float in the table below takes 42 characters.
std::string Fixed1(float v) {
  char buf[64];
  return std::string(buf, TiltTester::FormatFixed1(v, buf));
}

TEST(TiltTesterFormat, GeneralFormatIsTheShortestRoundTripWithScientificAtTheEnds) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float v;
    const char* text;
  };
  // Shortest means the fewest digits that read back as the same float. 123456789 is stored as
  // 123456792, and 12345679 is enough to identify it, so a zero pads the ninth place. Negative
  // zero keeps its sign.
  const Case cases[] = {
      {0.1f, "0.1"},
      {0.123456f, "0.123456"},
      {1.f / 3, "0.33333334"},
      {0.625f, "0.625"},
      {2, "2"},
      {100, "100"},
      {-2.5f, "-2.5"},
      {12345.678f, "12345.678"},
      {0, "0"},
      {-0.f, "-0"},
      // Small numbers: three zeros after the point still print plainly, a fourth switches.
      {0.0001f, "0.0001"},
      {0.00015f, "0.00015"},
      {1e-5f, "1E-05"},
      {1.5e-5f, "1.5E-05"},
      {-2.5e-7f, "-2.5E-07"},
      {1e-45f, "1E-45"},  // the smallest subnormal
      {1.17549435e-38f, "1.1754944E-38"},
      // Large numbers: nine integer digits print plainly (padded with zeros), ten switch.
      {123456789.f, "123456790"},
      {1e8f, "100000000"},
      {1e9f, "1E+09"},
      {1234567890.f, "1.234568E+09"},
      {3.4028235e38f, "3.4028235E+38"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {inf, "Infinity"},
      {-inf, "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(General(c.v), c.text) << "for " << c.v;
}

TEST(TiltTesterFormat, FixedFormatRoundsTheExactValueToOneDecimal) {
  struct Case {
    float v;
    const char* text;
  };
  // Rounding works on the stored binary value, not on the decimal literal, so 0.35 goes down while
  // 0.05 goes up. True ties go to the even digit: 0.25 gives 0.2 and 0.75 gives 0.8. A negative
  // value that rounds to zero keeps its minus sign.
  const Case cases[] = {
      {0, "0.0"},
      {1, "1.0"},
      {0.05f, "0.1"},  // stored as 0.0500000007
      {0.35f, "0.3"},  // stored as 0.349999994
      {0.15f, "0.2"},  // stored as 0.150000006
      {0.25f, "0.2"},  // an exact tie goes to the even neighbour
      {0.75f, "0.8"},
      {-1.25f, "-1.2"},
      {9.96f, "10.0"},
      {-0.04f, "-0.0"},
      {-0.f, "-0.0"},
      {123456.7f, "123456.7"},
      {1e10f, "10000000000.0"},
      {-3.4028235e38f, "-340282346638528859811704183484516925440.0"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(Fixed1(c.v), c.text) << "for " << c.v;
}

TEST(TiltTesterFormat, WritesOnlyWhatFits) {
  char buf[4] = {'x', 'x', 'x', 'x'};
  // The result is the count written, not the length the full text would need. The fourth x must
  // survive, which shows that nothing is written past the span.
  EXPECT_EQ(TiltTester::FormatGeneral(0.123456f, std::span<char>(buf, 3)), 3u);
  EXPECT_EQ(std::string(buf, 4), "0.1x");
  // Text that does not fit is cut off, not rounded: -1234.5 in two characters leaves -1.
  EXPECT_EQ(TiltTester::FormatFixed1(-1234.5f, std::span<char>(buf, 2)), 2u);
  EXPECT_EQ(std::string(buf, 2), "-1");
  EXPECT_EQ(TiltTester::FormatGeneral(1e-5f, {}), 0u);
}

// A tilt tester on an object that also has a camera (which it must leave alone) and a readout text.
struct Rig {
  // Components are added and the text is wired up before ActivateScene, so the tester already has
  // its readout when the scene starts.
  explicit Rig(bool withText = false) {
    engine.log().echoToStderr = false;
    Scene& scene = engine.CreateEmptyScene();
    SceneObject& obj = scene.CreateObject("Tilt");
    camera = &obj.AddComponent<Camera>();
    tester = &obj.AddComponent<TiltTester>();
    if (withText) {
      SceneObject& t = scene.CreateObject("Readout");
      t.AddComponent<RectTransform>();
      text = &t.AddComponent<Text>();
      tester->text = text;
    }
    engine.ActivateScene();
  }
  // Runs the given number of frames with the same readings. They are set after BeginFrame and
  // before the engine's frame, so the tester sees them in that very frame.
  void Frame(Vec3 rotationRate, Vec3 userAcceleration, Vec3 acceleration = {0, -1, 0}, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Input& in = engine.input();
      in.BeginFrame();
      in.rotationRate = rotationRate;
      in.userAcceleration = userAcceleration;
      in.acceleration = acceleration;
      engine.Frame(kDt);
    }
  }

  // The engine owns the scene, so the raw pointers below are valid only as long as this member
  // lives.
  Engine engine;
  Camera* camera = nullptr;
  TiltTester* tester = nullptr;
  Text* text = nullptr;
};

TEST(TiltTesterJudgement, BothMeansMustLieStrictlyInsideTheirBands) {
  struct Case {
    const char* name;
    float rotation;      // rad/s, the length of the reading after one frame is also its mean
    float acceleration;  // g
    bool useRotation, useAcceleration;
    bool good;
  };
  // The rig sets no bounds, so these cases pin the tester's defaults: rotation between 0.1 and 1,
  // acceleration between 0.03 and 0.15, with the bounds themselves outside. A quantity that is not
  // judged counts as passed, so with both switched off even a still device is good.
  const Case cases[] = {
      {"both inside", 0.5f, 0.1f, true, true, true},
      {"rotation at its lower bound", 0.1f, 0.1f, true, true, false},
      {"rotation at its upper bound", 1, 0.1f, true, true, false},
      {"rotation just inside its upper bound", 0.999f, 0.1f, true, true, true},
      {"acceleration at its lower bound", 0.5f, 0.03f, true, true, false},
      {"acceleration at its upper bound", 0.5f, 0.15f, true, true, false},
      {"acceleration too high", 0.5f, 0.4f, true, true, false},
      {"lying still", 0, 0, true, true, false},
      {"lying still, rotation not judged", 0, 0.1f, false, true, true},
      {"lying still, acceleration not judged", 0.5f, 0, true, false, true},
      {"nothing judged", 0, 0, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each case starts with an empty window, so one frame's reading is the whole
    // mean.
    Rig rig;
    rig.tester->useRotation = c.useRotation;
    rig.tester->useAcceleration = c.useAcceleration;
    // Along one axis the length of the vector is the value itself, exactly.
    rig.Frame({0, c.rotation, 0}, {c.acceleration, 0, 0});
    EXPECT_EQ(rig.tester->goodMove, c.good);
  }
}

TEST(TiltTesterJudgement, GoodnessFollowsAtOneUnitPerSecond) {
  struct Case {
    const char* name;
    bool useSensors;
    Vec3 rotation, acceleration;
    float startGoodness, endGoodness;
  };
  // The sway has a rotation length of about 0.36 and an acceleration length of about 0.054, both
  // inside the default bands. The still device fails both bands.
  const Case cases[] = {
      {"a device lying still falls to 0", true, {}, {}, 1, 0},
      {"nothing judged rises to 1", false, {}, {}, 0, 1},
      {"a gentle sway rises to 1", true, {0.3f, 0.2f, 0}, {0, 0.05f, 0.02f}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.tester->useRotation = rig.tester->useAcceleration = c.useSensors;
    rig.tester->goodness = c.startGoodness;
    // After 59 of 60 frames a fall from 1 has about 0.0167 left. The tolerance absorbs the
    // rounding error of adding up the steps.
    rig.Frame(c.rotation, c.acceleration, {0, -1, 0}, 59);
    EXPECT_NEAR(rig.tester->goodness, c.startGoodness + (c.endGoodness - c.startGoodness) * 59 / 60.f, 1e-4f);
    rig.Frame(c.rotation, c.acceleration);
    // The comparison is exact on purpose: the sixtieth frame must land on the end value, without
    // overshoot or a leftover fraction.
    EXPECT_EQ(rig.tester->goodness, c.endGoodness) << "after exactly one second";
  }
}

TEST(TiltTesterJudgement, RunsNoneOfThePaceTestersTouchLogic) {
  Rig rig;
  rig.tester->useRotation = rig.tester->useAcceleration = false;
  // Copied before the first frame, to compare with the camera's colour after the drag.
  const Color background = rig.camera->backgroundColor;
  // Ninety frames are 1.5 seconds, longer than the one second goodness needs to rise from 0 to 1.
  for (int i = 0; i < 90; ++i) {
    Input& in = rig.engine.input();
    in.BeginFrame();
    // One finger, id 0, goes down in the first frame and then drags 16 units per frame, a stroke
    // that touch logic would have to react to.
    const Touch t{0, {500, 900.f - 16 * i}, {0, -16}, i == 0 ? TouchPhase::Began : TouchPhase::Moved};
    in.SetTouches({&t, 1});
    rig.engine.Frame(kDt);
  }
  const TiltTester& t = *rig.tester;
  EXPECT_EQ(t.goodness, 1);
  EXPECT_TRUE(t.goodMove);
  EXPECT_FALSE(t.allGood()) << "goodPace and goodPause are never written";
  EXPECT_FALSE(t.goodPace);
  EXPECT_FALSE(t.goodPause);
  EXPECT_EQ(t.paceFactor, 0);
  EXPECT_EQ(t.pace, 0);
  EXPECT_EQ(t.trackY, 0);
  EXPECT_EQ(t.rainbowTime, 1) << "no rainbow";
  EXPECT_EQ(t.goodColor, Color(0, 0, 0, 1));
  EXPECT_EQ(rig.camera->backgroundColor, background) << "no background tint";
}

TEST(TiltTesterReadout, ShowsFreshReadingsAndTheMeansOfTheWindow) {
  Rig rig(/*withText=*/true);
  // The values 0.375 and 0.5 give a length of exactly 0.625, so the speed lines can be compared as
  // text. Vectors are shown in the fixed format and speeds in the general one.
  rig.Frame({0.375f, 0, -0.5f}, {0, 0.375f, 0.5f}, {0.05f, -1, -0.04f});
  EXPECT_EQ(rig.text->text(),
            "Rotation Rate = (0.4, 0.0, -0.5)\n"
            "Rotation Speed = 0.625\n"
            "Acceleration = (0.1, -1.0, -0.0)\n"
            "User Acceleration = (0.0, 0.4, 0.5)\n"
            "Acceleration Speed = 0.625");

  // The vector lines show this frame alone, while the speeds average both frames: (0.625 + 0) / 2
  // = 0.3125 for rotation and (0.625 + 0.125) / 2 = 0.375 for acceleration.
  rig.Frame({0, 0, 0}, {0, 0, 0.125f}, {0, 0, 0});
  EXPECT_EQ(rig.text->text(),
            "Rotation Rate = (0.0, 0.0, 0.0)\n"
            "Rotation Speed = 0.3125\n"
            "Acceleration = (0.0, 0.0, 0.0)\n"
            "User Acceleration = (0.0, 0.0, 0.1)\n"
            "Acceleration Speed = 0.375");
}

TEST(TiltTesterReadout, EachMeanCoversTheLastTenFramesOnceTheyExist) {
  Rig rig(/*withText=*/true);
  // Cuts the number out of the readout: 17 is the length of the label searched for, and the value
  // runs up to the next line break. The label must be present, so call this only after a frame has
  // filled the text.
  auto speed = [&] {
    const std::string& s = rig.text->text();
    const size_t a = s.find("Rotation Speed = ") + 17;
    return s.substr(a, s.find('\n', a) - a);
  };
  // Readings 1, 2, 3, ...: the mean of the first k is (k + 1) / 2 until the window of 10 is full,
  // then that of the last ten.
  const char* expected[] = {"1", "1.5", "2", "2.5", "3", "3.5", "4", "4.5", "5", "5.5", "6.5", "7.5"};
  // The eleventh frame drops reading 1, so the mean of 2 to 11 is 6.5; the twelfth drops 2 and
  // gives 7.5. A window that kept growing would show 6 and 6.5 instead.
  for (int k = 1; k <= 12; ++k) {
    rig.Frame({static_cast<float>(k), 0, 0}, {});
    EXPECT_EQ(speed(), expected[k - 1]) << "after " << k << " frames";
  }
}

TEST(TiltTesterInspect, ListsItsOwnAndTheInheritedFields) {
  Rig rig;
  Inspector reader = Inspector::Reader(rig.engine.scene());
  // Inspect hands its fields to the reader, which collects them by name in out(). Renaming a field
  // there breaks whatever looks it up by that name.
  rig.tester->Inspect(reader);
  for (const char* name : {"text", "useRotation", "minRotationRate", "maxRotationRate", "useAcceleration",
                           "minAcceleration", "maxAcceleration", "goodMove", "goodness", "allGood"})
    EXPECT_TRUE(reader.out().contains(name)) << name;
  EXPECT_EQ(std::string(rig.tester->ClassName()), "TiltTester");
}

}  // namespace
}  // namespace lull
