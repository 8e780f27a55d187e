// The small controls: the tuning slider, parallax with the title shrink, hiding on negative sizes,
// the image that lets touches through, the activity toggle, the next scene, the URL, the tilted
// picture and the pop-in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/touch_sensor.h"
#include "core/touch_tester.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "tests/platform/ui_test_fixture.h"
#include "ui/hide_if_negative_size.h"
#include "ui/image_no_raycast.h"
#include "ui/next_scene.h"
#include "ui/open_url.h"
#include "ui/rotate_image.h"
#include "ui/scale_animation.h"
#include "ui/scroll_offset.h"
#include "ui/toggle_active.h"
#include "ui/ui_slider_helper.h"

namespace lull::testing {
namespace {

using SmallControls = UiTest;

// ---- UISliderHelper ----

struct SliderCase {
  SliderMode mode;
  // A pointer to member, so that one loop can compare each slider with the sensor field its mode
  // is meant to edit.
  float TouchSensor::*field;
};

TEST_F(SmallControls, TuningSliderEditsTheSensorSettingOfItsMode) {
  // The last case casts 7 to the enum to show that a mode other than the first three edits the
  // lift timeout too. It therefore shares its field with the third case.
  const SliderCase cases[] = {{SliderMode::MinSpeed, &TouchSensor::minSpeed},
                              {SliderMode::MaxSpeed, &TouchSensor::maxSpeed},
                              {SliderMode::TouchTimeout, &TouchSensor::touchLiftTimeout},
                              {static_cast<SliderMode>(7), &TouchSensor::touchLiftTimeout}};
  auto& sensor = Element("Sensor").AddComponent<TouchSensor>();
  // Three different values, so a slider that starts from the wrong field shows up in the first
  // loop.
  sensor.minSpeed = 1.5f;
  sensor.maxSpeed = 1.25f;  // inside the slider's range below, unlike the default 10
  sensor.touchLiftTimeout = 0.75f;
  std::vector<UISliderHelper*> helpers;
  std::vector<Slider*> sliders;
  std::vector<Text*> texts;
  for (const SliderCase& c : cases) {
    SceneObject& o = Element("Slider", nullptr, {300, 40});
    auto& slider = o.AddComponent<Slider>();
    auto& helper = o.AddComponent<UISliderHelper>();
    helper.sliderMode = c.mode;
    helper.minValue = 0;
    helper.maxValue = 2;
    // The test hands the helper no pointer to this label; the two are linked just by the label
    // being a child of the slider's object.
    texts.push_back(&Element("Value", &o).AddComponent<Text>());
    // The capture refers to the component itself, not to the loop's local name, so the listener
    // stays usable after this pass for as long as the component lives.
    slider.onValueChanged.AddListener([&helper](float v) { helper.SetValue(v); });
    helpers.push_back(&helper);
    sliders.push_back(&slider);
  }
  Start();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // At start the slider takes the range and the sensor's current value.
    EXPECT_FLOAT_EQ(sliders[i]->minValue, 0);
    EXPECT_FLOAT_EQ(sliders[i]->maxValue, 2);
    EXPECT_FLOAT_EQ(sliders[i]->value(), sensor.*cases[i].field);
  }
  // A separate loop, because the last two sliders share a field: setting the third to 0.5 changes
  // it, and a start check on the fourth, which still shows 0.75, would then fail.
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    sliders[i]->SetValue(0.5f);
    EXPECT_FLOAT_EQ(sensor.*cases[i].field, 0.5f);
    EXPECT_EQ(texts[i]->text(), "0.5");
  }
  // 1.1 has no exact float form; printed with more digits it would read 1.10000002.
  sliders[1]->SetValue(1.1f);
  EXPECT_EQ(texts[1]->text(), "1.1") << "the shortest form that reads back";
}

// ---- ScrollOffset ----

struct TitleCase {
  const char* name;
  SystemLanguage language;
  float scale;
};

TEST(ScrollOffsetTitle, ShrinksOnlyTheTitleAndOnlyForTheWideScripts) {
  // Each condition is tested apart from the other: the right name with languages that must not
  // shrink it (English, Korean), then other names with languages that would.
  const TitleCase cases[] = {
      {"Title 1", SystemLanguage::English, 1},
      {"Title 1", SystemLanguage::Japanese, 0.8f},
      {"Title 1", SystemLanguage::Chinese, 0.8f},
      {"Title 1", SystemLanguage::ChineseSimplified, 0.8f},
      {"Title 1", SystemLanguage::ChineseTraditional, 0.8f},
      {"Title 1", SystemLanguage::Korean, 1},
      {"Title 2", SystemLanguage::Japanese, 1},
      {"Subtitle", SystemLanguage::Chinese, 1},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + ToString(c.language));
    Engine engine;
    engine.log().echoToStderr = false;
    // Set before the scene is activated, so the component meets this language from its first
    // frame.
    engine.device().systemLanguage = c.language;
    Scene& scene = engine.CreateEmptyScene();
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& o = scene.CreateObject(c.name, &canvas);
    auto& rt = o.AddComponent<RectTransform>();
    rt.sizeDelta = {400, 100};
    o.AddComponent<ScrollOffset>();
    engine.ActivateScene();
    // Two frames, to show that the shrink does not build up: 400 by 100 at 0.8 must stay 320 by
    // 80, where a second shrink would give 256 by 64.
    engine.Frame(1.f / 60);
    engine.Frame(1.f / 60);
    EXPECT_NEAR(rt.sizeDelta.x, 400 * c.scale, 1e-3f);
    EXPECT_NEAR(rt.sizeDelta.y, 100 * c.scale, 1e-3f);
  }
}

TEST_F(SmallControls, ParallaxMovesFromThePositionAtTheFirstScroll) {
  SceneObject& o = Element("Title 2", nullptr, {100, 100});
  auto& parallax = o.AddComponent<ScrollOffset>();
  parallax.offsetFactor = {10, 100, 5};
  Start();
  // Moved after the start on purpose: the base must be the position found at the first OnScroll,
  // not the one at start.
  o.transform().localPosition = {7, 8, 0};
  // Base plus factor times scroll: 7 + 10 * 0.5 = 12 and 8 + 100 * 0.25 = 33.
  parallax.OnScroll({0.5f, 0.25f});
  EXPECT_EQ(o.transform().localPosition, (Vec3{12, 33, 0}));
  // Measured from the base again: 7 + 0 = 7 and 8 + 100 = 108. Adding to the previous result would
  // give 12 and 133.
  parallax.OnScroll({0, 1});
  EXPECT_EQ(o.transform().localPosition, (Vec3{7, 108, 0})) << "offsets from the first position, z untouched";
}

// ---- HideIfNegativeSize ----

TEST_F(SmallControls, GraphicHiddenWhileTheRectIsNegativeAndShownAgainAtZero) {
  SceneObject& parent = Element("Parent", nullptr, {100, 100});
  SceneObject& o = Element("Stretched", &parent);
  // Stretched over the parent, the rect measures the parent's 100 plus sizeDelta, so -101 gives a
  // width of -1 and -100 a width of exactly 0, which still counts as visible.
  Rt(o).Stretch();
  auto& image = o.AddComponent<Image>();
  o.AddComponent<HideIfNegativeSize>();
  Start();
  EXPECT_TRUE(image.enabled());
  Rt(o).sizeDelta = {-101, 0};  // 1 unit narrower than nothing
  Frame();
  EXPECT_FALSE(image.enabled());
  Rt(o).sizeDelta = {-100, 0};
  Frame();
  EXPECT_TRUE(image.enabled());
  // Now the height alone is negative, at -0.5, with the width back at 100: one bad axis is enough
  // to hide the graphic.
  Rt(o).sizeDelta = {0, -100.5f};
  Frame();
  EXPECT_FALSE(image.enabled());
}

// ---- ImageNoRaycast ----

TEST_F(SmallControls, AnImageThatRefusesHitsLetsTheButtonBehindItBeTapped) {
  // Both passes share one scene. The covers are 300 wide and sit 400 apart, so the second pair
  // does not overlap the first and each tap meets its own pair.
  for (bool refuses : {true, false}) {
    SCOPED_TRACE(refuses);
    SceneObject& b = Element(refuses ? "Button" : "Button2", nullptr, {200, 100}, {refuses ? -200.f : 200.f, 0});
    b.AddComponent<Image>();
    auto& button = b.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });
    // Drawn on top of the button (a later sibling), covering it.
    SceneObject& cover = Element("Cover", nullptr, {300, 200}, {refuses ? -200.f : 200.f, 0});
    Image& img = refuses ? static_cast<Image&>(cover.AddComponent<ImageNoRaycast>()) : cover.AddComponent<Image>();
    // The second pass adds its objects to a scene that is already live, so the start happens once.
    if (!scene->isLive()) Start();
    Frame();
    const Vec2 at = Px({refuses ? -200.f : 200.f, 0});
    Tap(at);
    EXPECT_EQ(clicks, refuses ? 1 : 0);
    EXPECT_EQ(ui().RaycastGraphic(at) == &img, !refuses);
    std::vector<UiDrawItem> items;
    ui().BuildDrawList(items);
    bool drawn = false;
    for (const UiDrawItem& it : items) drawn = drawn || it.graphic == &img;
    EXPECT_TRUE(drawn) << "refusing hits, still drawn";
  }
}

// ---- ToggleActive, NextScene, OpenURL ----

TEST_F(SmallControls, ToggleFlipsTheObjectsActiveState) {
  SceneObject& o = Element("Panel");
  auto& t = o.AddComponent<ToggleActive>();
  Start();
  t.Toggle();
  EXPECT_FALSE(o.activeSelf());
  // The component sits on the object it switches off, so this call reaches it while that object is
  // inactive and must still work.
  t.Toggle();
  EXPECT_TRUE(o.activeSelf());
}

TEST(NextSceneButton, LoadsTheNextSceneAndWrapsFromTheLastToTheFirst) {
  Engine engine;
  engine.log().echoToStderr = false;
  auto build = [](Scene& s) { s.CreateObject("Button").AddComponent<NextScene>(); };
  engine.SetSceneList({{"a", build}, {"b", build}, {"c", build}});
  // Three scenes, indices 0 to 2: the step from 2 has no successor and must wrap to 0.
  for (auto [from, to] : {std::pair{0, 1}, {1, 2}, {2, 0}}) {
    engine.LoadSceneNow(from);
    engine.Frame(1.f / 60);
    // Looked up anew in each pass, since every load replaces the scene and the components in it.
    engine.scene()->FindComponent<NextScene>()->OnNextScene();
    EXPECT_EQ(engine.scene()->buildIndex(), from) << "loads at the end of the frame";
    engine.Frame(1.f / 60);
    EXPECT_EQ(engine.scene()->buildIndex(), to);
  }
}

TEST(NextSceneButton, WithoutScenesInTheBuildDoesNothing) {
  Engine engine;
  engine.log().echoToStderr = false;
  Scene& scene = engine.CreateEmptyScene();
  auto& n = scene.CreateObject("Button").AddComponent<NextScene>();
  engine.ActivateScene();
  // No scene list was set, so there is no index to go to or wrap around; after the next frame the
  // engine must still hold the very same scene object.
  n.OnNextScene();
  engine.Frame(1.f / 60);
  EXPECT_EQ(engine.scene(), &scene);
}

TEST_F(SmallControls, OpenURLAsksTheSystemToOpenTheAddress) {
  auto& o = Element("Link").AddComponent<OpenURL>();
  EXPECT_EQ(o.url, "http://");
  o.url = "https://example.org/lull";
  Start();
  o.OnOpenURL();
  // An assertion rather than an expectation, because the next line indexes the list and must not
  // run on an empty one.
  ASSERT_EQ(engine.deviceServices().openedUrls.size(), 1u);
  EXPECT_EQ(engine.deviceServices().openedUrls[0], "https://example.org/lull");
}

// ---- RotateImage ----

TEST_F(SmallControls, PictureTurnsWithGravityAndBrightensWithThePace) {
  SceneObject& o = Element("Picture");
  auto& raw = o.AddComponent<RawImage>();
  auto& tester = Element("Tester").AddComponent<TouchTester>();
  tester.SetEnabled(false);  // only its judgement is read here
  auto& rot = Element("Rotator").AddComponent<RotateImage>();
  rot.image = &raw;
  rot.touchTester = &tester;
  Start();
  struct Case {
    Vec3 gravity;
    float degrees;
  };
  // The angle is measured from straight down towards +x: gravity along +x gives 90 degrees, along
  // -x -90, and halfway between down and +x 45.
  const Case cases[] = {{{0, -1, 0}, 0}, {{1, 0, 0}, 90}, {{-1, 0, 0}, -90}, {{0.7071f, -0.7071f, 0}, 45}};
  for (const Case& c : cases) {
    engine.input().gravity = c.gravity;
    engine.Frame(kDt);
    const Quat want = Quat::Euler(0, 0, c.degrees);
    const Quat& got = o.transform().localRotation;
    // The dot product of two unit quaternions is 1 or -1 for the same rotation, as q and -q turn
    // alike, hence the absolute value. The tolerance of 1e-4 allows an error of about 1.6 degrees.
    EXPECT_NEAR(std::fabs(got.x * want.x + got.y * want.y + got.z * want.z + got.w * want.w), 1, 1e-4f) << c.degrees;
  }
  for (float goodness : {0.f, 0.5f, 1.f, 2.f}) {
    tester.goodness = goodness;
    engine.Frame(kDt);
    // Goodness above 1 is capped, so 2 gives the same full white as 1, while 0.5 gives mid grey.
    // Alpha stays 1 throughout.
    const float g = std::min(goodness, 1.f);
    EXPECT_EQ(raw.color(), (Color{g, g, g, 1}));
  }
}

// ---- ScaleAnimation ----

TEST_F(SmallControls, PopInReachesItsEndInHalfASecondAndRestartsWhenCalledAgain) {
  SceneObject& o = Element("Badge");
  auto& pop = o.AddComponent<ScaleAnimation>();
  Start();
  EXPECT_EQ(o.transform().localScale, Vec3::one()) << "nothing before Animate";
  pop.Animate();
  // The start scale is written by Animate itself, before any frame has run.
  EXPECT_FLOAT_EQ(o.transform().localScale.x, 0.75f);
  // Fifteen frames are a quarter of a second, half of the way: 0.75 + 0.25 / 2 = 0.875.
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_NEAR(o.transform().localScale.x, 0.875f, 1e-4f);
  EXPECT_FLOAT_EQ(o.transform().localScale.y, o.transform().localScale.x);
  // Now 24 frames in, 0.4 s, so the next call interrupts an animation that has not yet reached its
  // end.
  for (int i = 0; i < 9; ++i) Frame();
  // Called again mid-animation: from the start scale anew.
  pop.Animate();
  EXPECT_FLOAT_EQ(o.transform().localScale.x, 0.75f);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FLOAT_EQ(o.transform().localScale.x, 1);
  // A foreign value shows who still writes the scale. The 30 frames above and these 40 make 70,
  // past the 60 of a full second, and the frames before that limit put the 3 back to 1.
  o.transform().localScale = Vec3::one() * 3;
  for (int i = 0; i < 40; ++i) Frame();
  // Still animating until a full second has passed: it keeps writing the end scale.
  EXPECT_FLOAT_EQ(o.transform().localScale.x, 1);
  o.transform().localScale = Vec3::one() * 3;
  Frame();
  EXPECT_FLOAT_EQ(o.transform().localScale.x, 3) << "done after one second";
}

}  // namespace
}  // namespace lull::testing
