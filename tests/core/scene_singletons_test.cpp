// The scene singletons: registration at activation, the last activated winning, the reference
// cleared when the registered instance goes away, each read both through the owner's engine and
// through the Instance() façade; and the shared members of the screen flow, the pause overlay and
// the progress emitter with their values from creation.
#include <gtest/gtest.h>

#include "core/fps_counter.h"
#include "core/shared_state.h"
#include "core/touch_sensor.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "tests/testing/shared_state_stand_ins.h"

namespace lull {
namespace {

using testing::FlowStandIn;
using testing::PauseStandIn;
using testing::SizeEmission;

// ---- the singleton rule, for every kind ----

template <class T> class SingletonRule : public ::testing::Test {
 protected:
  void SetUp() override { engine.log().echoToStderr = false; }
  T& Add(const char* name) { return engine.scene()->CreateObject(name).template AddComponent<T>(); }
  // What a reader in the same engine sees; the façade, where the kind has one, agrees.
  auto* Registered() {
    if constexpr (std::is_same_v<T, SizeEmission>) {
      return engine.singletons().Get<ParticleEmissionState>();
    } else {
      T* viaEngine = engine.singletons().Get<T>();
      EXPECT_EQ(T::Instance(), viaEngine);
      return viaEngine;
    }
  }
  Engine engine;
};

// SizeEmission registers the progress emitter's shared members, as the emitter does.
using SingletonKinds = ::testing::Types<FPSCounter, TouchSensor, SizeEmission>;
TYPED_TEST_SUITE(SingletonRule, SingletonKinds);

TYPED_TEST(SingletonRule, RegistersAtActivationAndClearsOnDestruction) {
  Scene& scene = this->engine.CreateEmptyScene();
  TypeParam& first = this->Add("first");
  EXPECT_EQ(this->Registered(), nullptr) << "not before activation";
  this->engine.ActivateScene();
  EXPECT_EQ(this->Registered(), &first);

  // A later one goes live at the next frame and wins.
  TypeParam& second = this->Add("second");
  this->engine.Frame(1.f / 60);
  EXPECT_EQ(this->Registered(), &second);

  // Reactivating the first runs its registration again: the last one to run it wins.
  first.object().SetActive(false);
  EXPECT_EQ(this->Registered(), &second) << "deactivation clears nothing";
  first.object().SetActive(true);
  EXPECT_EQ(this->Registered(), &first);

  // Destroying one that is not registered leaves the registered one.
  scene.Destroy(second.object());
  this->engine.Frame(1.f / 60);
  EXPECT_EQ(this->Registered(), &first);
  scene.Destroy(first.object());
  this->engine.Frame(1.f / 60);
  EXPECT_EQ(this->Registered(), nullptr);
}

TYPED_TEST(SingletonRule, ClearedWhenTheSceneGoes) {
  this->engine.CreateEmptyScene();
  TypeParam& only = this->Add("only");
  this->engine.ActivateScene();
  ASSERT_EQ(this->Registered(), &only);
  this->engine.CreateEmptyScene();  // unloads the previous scene
  EXPECT_EQ(this->Registered(), nullptr);
}

TYPED_TEST(SingletonRule, ClearedWhenAComponentAloneIsDestroyed) {
  Scene& scene = this->engine.CreateEmptyScene();
  TypeParam& c = this->Add("object stays");
  this->engine.ActivateScene();
  scene.Destroy(c);
  this->engine.Frame(1.f / 60);
  EXPECT_EQ(this->Registered(), nullptr);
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

TEST(SharedStateValues, FromCreation) {
  const UIFlowState flow;
  const PauseStatsState pause;
  const ParticleEmissionState emission;
  // Before any owner hook has run, readers see exactly these.
  EXPECT_TRUE(flow.enableInstructions);
  EXPECT_EQ(flow.duration, 10);
  EXPECT_TRUE(flow.useDuration);
  EXPECT_EQ(flow.scrollRect, nullptr);
  EXPECT_EQ(flow.menuAlpha(), 0);
  EXPECT_FALSE(flow.showingMenu());
  EXPECT_TRUE(flow.showingStats()) << "the menu page is not current until the flow activates";
  EXPECT_FALSE(pause.show());
  EXPECT_FALSE(pause.zoomed());
  EXPECT_EQ(emission.startSize, 1);
  EXPECT_EQ(emission.size(), 0);
  EXPECT_FALSE(emission.hasBegun());
}

TEST(SharedStateValues, ShowingMenuNeedsTheMenuPageAndSomeFade) {
  FlowStandIn flow;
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
  FlowStandIn flow;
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

TEST(SharedStateValues, ShowReadsBackAndZoomedUntilExactlyZero) {
  PauseStandIn pause;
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
  SizeEmission& emission = Add<SizeEmission>();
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
  FlowStandIn flow;
  PauseStandIn pause;
  SizeEmission& emission = Add<SizeEmission>();
  engine.ActivateScene();

  Inspector f = Inspector::Reader(engine.scene());
  flow.InspectState(f);
  for (const char* name :
       {"enableInstructions", "duration", "useDuration", "scrollRect", "menuAlpha", "showingMenu", "showingStats"})
    EXPECT_TRUE(f.out().contains(name)) << name;
  EXPECT_EQ(f.out().at("duration"), 10);

  Inspector p = Inspector::Reader(engine.scene());
  pause.InspectState(p);
  EXPECT_EQ(p.out().at("show"), false);
  EXPECT_EQ(p.out().at("zoomed"), false);
  // A scenario may request the pause the way the sensor does.
  Inspector w = Inspector::Writer(engine.scene(), "show", true);
  pause.InspectState(w);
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
