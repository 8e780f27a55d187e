// The scene singletons: registration at activation, the last activated winning, the reference
// cleared when the registered instance goes away; and the shared members of the screen flow, the
// pause overlay and the progress emitter with their values from creation.
#include <gtest/gtest.h>

#include "core/fps_counter.h"
#include "core/particle_emission_base.h"
#include "core/pause_stats_base.h"
#include "core/ui_flow_base.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace lull {
namespace {

// Stand-ins for the owners in the upper layers: they only reach the protected state.
class TestFlow : public UIFlowBase {
  LULL_COMPONENT(UIFlow)
 public:
  void Set(float a, bool menu) {
    alpha = a;
    showMenu = menu;
  }
};

class TestPause : public PauseStatsBase {
  LULL_COMPONENT(PauseStats)
 public:
  void SetZoom(float z) { camZoom = z; }
};

class TestEmission : public ParticleEmissionBase {
  LULL_COMPONENT(ParticleEmission)
 public:
  void SetSize(float s) { size_ = s; }
};

// ---- the singleton rule, for every kind ----

template <class T> class SingletonRule : public ::testing::Test {
 protected:
  void SetUp() override { engine.log().echoToStderr = false; }
  T& Add(const char* name) { return engine.scene()->CreateObject(name).template AddComponent<T>(); }
  Engine engine;
};

using SingletonKinds = ::testing::Types<FPSCounter, TestFlow, TestPause, TestEmission>;
TYPED_TEST_SUITE(SingletonRule, SingletonKinds);

// T::Instance() as the readers see it (the base's Instance for the stand-ins).
template <class T> auto* InstanceOf() { return T::Instance(); }

TYPED_TEST(SingletonRule, RegistersAtActivationAndClearsOnDestruction) {
  Scene& scene = this->engine.CreateEmptyScene();
  TypeParam& first = this->Add("first");
  EXPECT_EQ(InstanceOf<TypeParam>(), nullptr) << "not before activation";
  this->engine.ActivateScene();
  EXPECT_EQ(InstanceOf<TypeParam>(), &first);

  // A later one goes live at the next frame and wins.
  TypeParam& second = this->Add("second");
  this->engine.Frame(1.f / 60);
  EXPECT_EQ(InstanceOf<TypeParam>(), &second);

  // Reactivating the first runs its registration again: the last one to run it wins.
  first.object().SetActive(false);
  EXPECT_EQ(InstanceOf<TypeParam>(), &second) << "deactivation clears nothing";
  first.object().SetActive(true);
  EXPECT_EQ(InstanceOf<TypeParam>(), &first);

  // Destroying one that is not registered leaves the registered one.
  scene.Destroy(second.object());
  this->engine.Frame(1.f / 60);
  EXPECT_EQ(InstanceOf<TypeParam>(), &first);
  scene.Destroy(first.object());
  this->engine.Frame(1.f / 60);
  EXPECT_EQ(InstanceOf<TypeParam>(), nullptr);
}

TYPED_TEST(SingletonRule, ClearedWhenTheSceneGoes) {
  this->engine.CreateEmptyScene();
  TypeParam& only = this->Add("only");
  this->engine.ActivateScene();
  ASSERT_EQ(InstanceOf<TypeParam>(), &only);
  this->engine.CreateEmptyScene();  // unloads the previous scene
  EXPECT_EQ(InstanceOf<TypeParam>(), nullptr);
}

TYPED_TEST(SingletonRule, ClearedWhenAComponentAloneIsDestroyed) {
  Scene& scene = this->engine.CreateEmptyScene();
  TypeParam& c = this->Add("object stays");
  this->engine.ActivateScene();
  scene.Destroy(c);
  this->engine.Frame(1.f / 60);
  EXPECT_EQ(InstanceOf<TypeParam>(), nullptr);
}

// ---- shared members ----

class SharedState : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.log().echoToStderr = false;
    engine.CreateEmptyScene();
  }
  template <class T> T& Add() { return engine.scene()->CreateObject(T::kClassName).template AddComponent<T>(); }
  Engine engine;
};

TEST_F(SharedState, ValuesFromCreation) {
  TestFlow& flow = Add<TestFlow>();
  TestPause& pause = Add<TestPause>();
  TestEmission& emission = Add<TestEmission>();
  // Before any owner hook has run, readers see exactly these.
  EXPECT_TRUE(flow.enableInstructions);
  EXPECT_EQ(flow.duration, 10);
  EXPECT_TRUE(flow.useDuration);
  EXPECT_EQ(flow.scrollRect, nullptr);
  EXPECT_EQ(flow.menuAlpha(), 0);
  EXPECT_FALSE(flow.showingMenu());
  EXPECT_FALSE(pause.show());
  EXPECT_FALSE(pause.zoomed());
  EXPECT_EQ(emission.startSize, 1);
  EXPECT_EQ(emission.size(), 0);
  EXPECT_FALSE(emission.hasBegun());
}

TEST_F(SharedState, ShowingMenuNeedsTheMenuPageAndSomeFade) {
  TestFlow& flow = Add<TestFlow>();
  engine.ActivateScene();
  struct Case {
    float alpha;
    bool showMenu, showing;
  };
  const Case cases[] = {
      {0, true, false}, {0.001f, true, true}, {1, true, true}, {1, false, false}, {0, false, false},
  };
  for (const Case& c : cases) {
    flow.Set(c.alpha, c.showMenu);
    EXPECT_EQ(flow.showingMenu(), c.showing) << "alpha " << c.alpha << ", showMenu " << c.showMenu;
    EXPECT_EQ(flow.menuAlpha(), c.alpha);
  }
}

TEST_F(SharedState, ShowingStatsFollowsThePageAndTheScrollView) {
  // A viewport 100 units high over content 300 high: vertical position 1 is the top (menu page).
  SceneObject& view = engine.scene()->CreateObject("Scroll");
  view.AddComponent<RectTransform>().sizeDelta = {100, 100};
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  SceneObject& content = engine.scene()->CreateObject("Content", &view);
  RectTransform& contentRect = content.AddComponent<RectTransform>();
  contentRect.sizeDelta = {100, 300};
  scroll.content = &contentRect;
  TestFlow& flow = Add<TestFlow>();
  flow.scrollRect = &scroll;
  engine.ActivateScene();

  struct Case {
    bool showMenu;
    float position;
    bool stats;
  };
  const Case cases[] = {
      {true, 1, false}, {true, 0.995f, false}, {true, 0.98f, true}, {true, 0, true}, {false, 1, true}, {false, 0, true},
  };
  for (const Case& c : cases) {
    scroll.SetVerticalNormalizedPosition(c.position);
    ASSERT_NEAR(scroll.verticalNormalizedPosition(), c.position, 1e-4f);
    flow.Set(1, c.showMenu);
    EXPECT_EQ(flow.showingStats(), c.stats) << "showMenu " << c.showMenu << ", position " << c.position;
  }

  // Without a scroll view the menu page counts as resting at its top.
  flow.scrollRect = nullptr;
  flow.Set(1, true);
  EXPECT_FALSE(flow.showingStats());
  flow.Set(1, false);
  EXPECT_TRUE(flow.showingStats());
}

TEST_F(SharedState, ShowReadsBackAndZoomedUntilExactlyZero) {
  TestPause& pause = Add<TestPause>();
  engine.ActivateScene();
  pause.SetShow(true);
  EXPECT_TRUE(pause.show());
  pause.SetShow(false);
  EXPECT_FALSE(pause.show());

  // The zoom eases back; it counts as zoomed for every step short of exactly 0.
  float z = 1;
  pause.SetZoom(z);
  while (z > 0) {
    ASSERT_TRUE(pause.zoomed()) << z;
    z = z > 1e-6f ? z * 0.25f : 0;
    pause.SetZoom(z);
  }
  EXPECT_FALSE(pause.zoomed());
  pause.SetZoom(1e-38f);
  EXPECT_TRUE(pause.zoomed());
}

TEST_F(SharedState, SizeStartsAtTheRestingSizeOnActivation) {
  TestEmission& emission = Add<TestEmission>();
  emission.startSize = 2;  // as a scene would set it
  EXPECT_EQ(emission.size(), 0);
  engine.ActivateScene();
  EXPECT_EQ(emission.size(), 2);
  struct Case {
    float size;
    bool begun;
  };
  for (Case c : {Case{2, false}, Case{2.00005f, false}, Case{2.001f, true}, Case{1, false}, Case{7, true}}) {
    emission.SetSize(c.size);
    EXPECT_EQ(emission.hasBegun(), c.begun) << c.size;
  }
}

TEST_F(SharedState, InspectorNames) {
  TestFlow& flow = Add<TestFlow>();
  TestPause& pause = Add<TestPause>();
  TestEmission& emission = Add<TestEmission>();
  engine.ActivateScene();

  Inspector f = Inspector::Reader(engine.scene());
  flow.Inspect(f);
  for (const char* name :
       {"enableInstructions", "duration", "useDuration", "scrollRect", "menuAlpha", "showingMenu", "showingStats"})
    EXPECT_TRUE(f.out().contains(name)) << name;
  EXPECT_EQ(f.out().at("duration"), 10);

  Inspector p = Inspector::Reader(engine.scene());
  pause.Inspect(p);
  EXPECT_EQ(p.out().at("show"), false);
  EXPECT_EQ(p.out().at("zoomed"), false);
  // A scenario may request the pause the way the sensor does.
  Inspector w = Inspector::Writer(engine.scene(), "show", true);
  pause.Inspect(w);
  EXPECT_TRUE(w.found());
  EXPECT_TRUE(pause.show());

  Inspector e = Inspector::Reader(engine.scene());
  emission.Inspect(e);
  EXPECT_EQ(e.out().at("startSize"), 1);
  EXPECT_EQ(e.out().at("size"), 1);
  EXPECT_EQ(e.out().at("hasBegun"), false);
}

}  // namespace
}  // namespace lull
