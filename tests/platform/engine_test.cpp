// The engine's frame order, activation, creation and destruction during a frame, and its clocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/engine.h"

namespace lull {
namespace {

// Recorders write to the trace of the running test through this pointer. It is null between tests,
// so hooks that run while the fixture's engine is being destroyed record nothing.
std::vector<std::string>* gTrace = nullptr;

class Recorder : public Component {
  LULL_COMPONENT(Recorder)
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  void OnLoad() override { Add("load"); }
  void OnActivate() override {
    Add("activate");
    if (onActivate) onActivate();
  }
  void OnDeactivate() override { Add("deactivate"); }
  void OnStart() override {
    Add("start");
    if (onStart) onStart();
  }
  void OnFrame() override {
    Add("frame");
    if (onFrame) onFrame();
  }
  void OnLateFrame() override { Add("late"); }
  void OnPhysicsStep() override { Add("physics"); }
  void OnOverlay() override { Add("overlay"); }
  void OnTeardown() override { Add("teardown"); }
  std::function<void()> onFrame, onActivate, onStart;

 private:
  void Add(const char* what) {
    if (gTrace) gTrace->push_back(tag_ + ":" + what);
  }
  std::string tag_;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gTrace = &trace;
    engine.log().echoToStderr = false;
  }
  void TearDown() override { gTrace = nullptr; }
  std::vector<std::string> trace;
  Engine engine;
};

TEST_F(EngineTest, LoadActivatesThenFramesRunHooksInOrder) {
  Scene& s = engine.CreateEmptyScene();
  s.CreateObject("a").AddComponent<Recorder>("a");
  engine.ActivateScene();
  EXPECT_EQ(trace, (std::vector<std::string>{"a:load", "a:activate"}));
  trace.clear();
  // The fixed step equals the frame's length, so exactly one physics step falls due and the
  // expected list has a single physics entry.
  engine.time().fixedDeltaTime = 0.02f;
  engine.Frame(0.02f);
  EXPECT_EQ(trace, (std::vector<std::string>{"a:start", "a:physics", "a:frame", "a:late", "a:overlay"}));
}

TEST_F(EngineTest, ComponentsAddedDuringAFrameGoLiveBeforeTheNextFrame) {
  Scene& s = engine.CreateEmptyScene();
  auto& a = s.CreateObject("a").AddComponent<Recorder>("a");
  engine.ActivateScene();
  engine.Frame(0.01f);
  // The callback clears itself after one use; otherwise the following frame would create another
  // b.
  a.onFrame = [&] {
    s.CreateObject("b").AddComponent<Recorder>("b");
    a.onFrame = nullptr;
  };
  trace.clear();
  engine.Frame(0.01f);
  // b neither activated nor ran a hook in the frame that created it.
  for (auto& t : trace) EXPECT_EQ(t.rfind("b:", 0), std::string::npos) << t;
  trace.clear();
  engine.Frame(0.01f);
  ASSERT_GE(trace.size(), 3u);
  // In the next frame b is activated and started before any hook of a runs, so its entries head
  // the trace.
  EXPECT_EQ(trace[0], "b:activate");
  EXPECT_EQ(trace[1], "b:start");
}

TEST_F(EngineTest, DestructionDuringAFrameTakesEffectAtItsEnd) {
  Scene& s = engine.CreateEmptyScene();
  auto& parent = s.CreateObject("p");
  parent.AddComponent<Recorder>("p");
  s.CreateObject("c", &parent).AddComponent<Recorder>("c");
  auto& killer = s.CreateObject("k").AddComponent<Recorder>("k");
  engine.ActivateScene();
  engine.Frame(0.01f);
  // The parent is destroyed from k's frame hook, while the engine is in the middle of calling
  // hooks. The reference is dead once that frame ends, which is why onFrame is cleared before the
  // next one.
  killer.onFrame = [&] { s.Destroy(parent); };
  trace.clear();
  engine.Frame(0.01f);
  EXPECT_EQ(s.Find("p"), nullptr);
  EXPECT_EQ(s.objects().size(), 1u);
  // The child goes with its parent; teardown runs once each, after deactivation, and no later hook runs.
  int teardowns = 0;
  // Each match adds 1, so a total of 2 means one teardown for p and one for c; k, the one object
  // left, has none.
  for (auto& t : trace) teardowns += t.find("teardown") != std::string::npos;
  EXPECT_EQ(teardowns, 2);
  trace.clear();
  killer.onFrame = nullptr;
  engine.Frame(0.01f);
  for (auto& t : trace) EXPECT_EQ(t.rfind("k:", 0), 0u) << t;
}

// Only late-frame work of its own: the engine stops offering it the hooks it lacks.
class LateOnly : public Component {
  LULL_COMPONENT(LateOnly)
 public:
  void OnLateFrame() override {
    if (gTrace) gTrace->push_back("late-only:late");
  }
};

// Components without a hook leave that hook's walk; the others keep their registration order, one
// that starts late joins in its place, and one destroyed leaves every walk.
TEST_F(EngineTest, HooksRunInRegistrationOrderWhileComponentsWithoutThemAreLeftOut) {
  Scene& s = engine.CreateEmptyScene();
  s.CreateObject("a").AddComponent<Recorder>("a");
  auto& lateOnly = s.CreateObject("l");
  lateOnly.AddComponent<LateOnly>();
  auto& sleeper = s.CreateObject("c");
  sleeper.AddComponent<Recorder>("c");
  sleeper.SetActive(false);
  s.CreateObject("d").AddComponent<Recorder>("d");
  engine.time().fixedDeltaTime = 0.02f;
  engine.ActivateScene();
  engine.Frame(0.02f);
  for (int frame = 0; frame < 2; ++frame) {
    trace.clear();
    engine.Frame(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:physics", "d:physics", "a:frame", "d:frame", "a:late",
                                               "late-only:late", "d:late", "a:overlay", "d:overlay"}))
        << "frame " << frame;
  }
  sleeper.SetActive(true);
  s.Destroy(lateOnly);
  trace.clear();
  engine.Frame(0.02f);
  EXPECT_EQ(trace,
            (std::vector<std::string>{"c:start", "a:physics", "c:physics", "d:physics", "a:frame", "c:frame", "d:frame",
                                      "a:late", "c:late", "d:late", "a:overlay", "c:overlay", "d:overlay"}));
}

// A component that owns another object and destroys it from its own deactivation and teardown, the way
// a rope's owner does; outside a frame and during unload this must not touch freed memory.
class Owner : public Component {
  LULL_COMPONENT(Owner)
 public:
  SceneObject* owned = nullptr;
  void OnDeactivate() override { Drop(); }
  void OnTeardown() override { Drop(); }

 private:
  // Runs from both deactivation and teardown of the same component. Clearing the pointer makes the
  // second call do nothing instead of destroying an object that is already gone.
  void Drop() {
    if (owned) object().scene().Destroy(*owned);
    owned = nullptr;
  }
};

TEST_F(EngineTest, HooksMayDestroyObjectsWhileTheEngineWalksItsLists) {
  for (bool unloadInstead : {false, true}) {
    Engine e;
    e.log().echoToStderr = false;
    Scene& s = e.CreateEmptyScene();
    auto& a = s.CreateObject("a");
    auto& owner = a.AddComponent<Owner>();
    owner.owned = &s.CreateObject("rope");
    // Builds a chain: a owns rope, whose child owns other. Destroying a therefore sets off further
    // destruction from inside the hooks, two levels deep, and all four objects must be gone
    // afterwards.
    s.CreateObject("rope/child", owner.owned).AddComponent<Owner>().owned = &s.CreateObject("other");
    e.ActivateScene();
    e.Frame(0.01f);
    if (unloadInstead) {
      e.UnloadScene();
      EXPECT_EQ(e.scene(), nullptr);
    } else {
      s.Destroy(a);  // outside a frame: takes effect at once, including what the hooks destroyed
      EXPECT_EQ(s.objects().size(), 0u);
    }
  }
}

// The entries of one component's trace, without its tag.
std::vector<std::string> EntriesOf(const std::vector<std::string>& trace, const std::string& tag) {
  std::vector<std::string> out;
  for (const std::string& t : trace)
    if (t.rfind(tag + ":", 0) == 0) out.push_back(t.substr(tag.size() + 1));
  return out;
}

// A hook that builds on, or destroys part of, what the engine is walking: the components of an object
// being activated, the children of its parent, the started or framed components. Additions go live
// (activation, then start) before the next frame's hooks; destruction takes effect once the walk is
// over (at the end of the frame inside one) and no hook runs on what was destroyed.
TEST_F(EngineTest, HooksThatAddOrDestroyDuringAWalkTakeEffectAtTheDefinedPoint) {
  enum class Hook { Activate, Start, Frame };
  enum class Act { AddToOwnObject, CreateUnderParent, DestroyOwnObject, DestroySibling, DestroyParent };
  struct Case {
    Hook hook;
    bool fromFrame;  // the activation walk is started by a frame hook rather than between frames
    Act act;
  };
  std::vector<Case> cases;
  for (Act act :
       {Act::AddToOwnObject, Act::CreateUnderParent, Act::DestroyOwnObject, Act::DestroySibling, Act::DestroyParent}) {
    cases.push_back({Hook::Activate, false, act});
    cases.push_back({Hook::Activate, true, act});
    cases.push_back({Hook::Start, true, act});
    cases.push_back({Hook::Frame, true, act});
  }
  const char* hookNames[] = {"activate", "start", "frame"};
  const char* actNames[] = {"add to own object", "create under parent", "destroy own object", "destroy sibling",
                            "destroy parent"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(hookNames[static_cast<int>(c.hook)]) + (c.fromFrame ? " in a frame: " : ": ") +
                 actNames[static_cast<int>(c.act)]);
    trace.clear();
    Engine e;
    e.log().echoToStderr = false;
    Scene& s = e.CreateEmptyScene();
    SceneObject& p = s.CreateObject("p");
    SceneObject& a = s.CreateObject("a", &p);
    SceneObject& b = s.CreateObject("b", &p);
    auto& hooker = a.AddComponent<Recorder>("a");
    b.AddComponent<Recorder>("b");
    auto& driver = s.CreateObject("d").AddComponent<Recorder>("d");
    if (c.hook == Hook::Activate) p.SetActive(false);

    bool fired = false;
    auto act = [&, act = c.act] {
      if (fired) return;
      fired = true;
      switch (act) {
        case Act::AddToOwnObject:
          a.AddComponent<Recorder>("new");
          break;
        case Act::CreateUnderParent:
          s.CreateObject("n", &p).AddComponent<Recorder>("new");
          break;
        case Act::DestroyOwnObject:
          s.Destroy(a);
          break;
        case Act::DestroySibling:
          s.Destroy(b);
          break;
        case Act::DestroyParent:
          s.Destroy(p);
          break;
      }
    };
    (c.hook == Hook::Activate ? hooker.onActivate : c.hook == Hook::Start ? hooker.onStart : hooker.onFrame) = act;
    e.ActivateScene();

    // The step in which the hook runs: an activation walk between frames or from a frame hook, or
    // the first frame (starts and frame hooks).
    if (c.hook == Hook::Activate) {
      e.Frame(0.01f);
      ASSERT_FALSE(fired);
      if (c.fromFrame) {
        driver.onFrame = [&] { p.SetActive(true); };
        e.Frame(0.01f);
        driver.onFrame = nullptr;
      } else {
        p.SetActive(true);
      }
    } else {
      e.Frame(0.01f);
    }
    ASSERT_TRUE(fired);

    std::vector<std::string> gone;
    if (c.act == Act::DestroyOwnObject || c.act == Act::DestroyParent) gone.push_back("a");
    if (c.act == Act::DestroySibling || c.act == Act::DestroyParent) gone.push_back("b");
    if (gone.empty()) {
      EXPECT_TRUE(EntriesOf(trace, "new").empty()) << "no hook runs on an addition in the walk that made it";
    } else {
      EXPECT_EQ(s.Find(c.act == Act::DestroyParent ? "p" : "p/" + gone[0]), nullptr) << "removed once the walk is over";
      EXPECT_EQ(s.objects().size(), 4u - (c.act == Act::DestroyParent ? 3u : 1u));
    }

    const size_t before = trace.size();
    e.Frame(0.01f);
    e.Frame(0.01f);
    if (gone.empty()) {
      std::vector<std::string> added = EntriesOf(trace, "new");
      ASSERT_GE(added.size(), 3u);
      EXPECT_EQ(added[0], "activate");
      EXPECT_EQ(added[1], "start");
      EXPECT_NE(std::find(added.begin(), added.end(), "frame"), added.end()) << "live from the next frame";
    }
    for (const std::string& tag : gone) {
      std::vector<std::string> entries = EntriesOf(trace, tag);
      EXPECT_EQ(std::count(entries.begin(), entries.end(), "teardown"), 1) << tag;
      if (!entries.empty()) {
        EXPECT_EQ(entries.back(), "teardown") << tag << ": a hook ran after destruction";
      }
      std::vector<std::string> later(trace.begin() + static_cast<std::ptrdiff_t>(before), trace.end());
      EXPECT_TRUE(EntriesOf(later, tag).empty()) << tag << " ran hooks after its destruction";
    }
  }
}

// The recorder sits on the child alone, so its entries show the parent's state reaching it. Both
// changes are visible right after SetActive, without a frame in between.
TEST_F(EngineTest, DeactivatingAParentDeactivatesItsChildren) {
  Scene& s = engine.CreateEmptyScene();
  auto& parent = s.CreateObject("p");
  s.CreateObject("c", &parent).AddComponent<Recorder>("c");
  engine.ActivateScene();
  trace.clear();
  parent.SetActive(false);
  EXPECT_EQ(trace, (std::vector<std::string>{"c:deactivate"}));
  engine.Frame(0.01f);
  EXPECT_EQ(trace.size(), 1u);  // no hooks while inactive
  parent.SetActive(true);
  EXPECT_EQ(trace.back(), "c:activate");
}

TEST_F(EngineTest, FixedStepsFollowScaledTimeAndAreCapped) {
  Scene& s = engine.CreateEmptyScene();
  s.CreateObject("a").AddComponent<Recorder>("a");
  engine.ActivateScene();
  auto physicsSteps = [&] {
    int n = 0;
    for (auto& t : trace) n += t == "a:physics";
    trace.clear();
    return n;
  };
  engine.time().fixedDeltaTime = 0.02f;
  engine.time().maxPhysicsStepsPerFrame = 3;
  struct Case {
    float timeScale, dt;
    int steps;
  };
  // 0.05 s at scale 1 makes two steps and carries 0.01; the next 0.01 completes a third.
  for (Case c : {Case{1, 0.05f, 2}, Case{1, 0.01f, 1}, Case{0, 0.1f, 0}, Case{1, 0.3f, 3}, Case{0.5f, 0.04f, 1}}) {
    engine.time().timeScale = c.timeScale;
    engine.Frame(c.dt);
    EXPECT_EQ(physicsSteps(), c.steps) << "scale " << c.timeScale << " dt " << c.dt;
  }
}

TEST_F(EngineTest, TimeScaleZeroStopsGameTimeButNotUnscaledTime) {
  engine.CreateEmptyScene();
  engine.ActivateScene();
  engine.Frame(0.1f);
  // The second frame adds 0.1 s to unscaled time alone: game time stays at 0.1 while unscaled time
  // reaches 0.2.
  engine.time().timeScale = 0;
  engine.Frame(0.1f);
  EXPECT_FLOAT_EQ(engine.time().time(), 0.1f);
  EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.f);
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(engine.time().unscaledTime(), 0.2f);
}

TEST_F(EngineTest, ClocksKeepTheSumOfTheirFramesOverLongRuns) {
  engine.CreateEmptyScene();
  engine.ActivateScene();
  struct Case {
    float dt;
    int frames;
  };
  // An hour and ten minutes of frames at common rates: read as floats, the clocks are the sums
  // rounded once (a float sum had lost a frame and more by then: 3,597.2 s for the hour at 60 Hz).
  double expected = 0;
  for (Case c : {Case{1.f / 60, 216000}, Case{1.f / 120, 72000}, Case{1.f / 30, 1}}) {
    for (int i = 0; i < c.frames; ++i) engine.Frame(c.dt);
    expected += static_cast<double>(c.dt) * c.frames;
    EXPECT_EQ(engine.time().unscaledTime(), static_cast<float>(expected)) << c.frames << " frames of " << c.dt;
    EXPECT_EQ(engine.time().time(), static_cast<float>(expected));
    EXPECT_EQ(engine.time().unscaledDeltaTime(), c.dt) << "the frame's delta stays as it came";
  }
  EXPECT_NEAR(engine.time().unscaledTimeAsDouble(), expected, 1e-9);
  EXPECT_NEAR(engine.time().unscaledTime(), 4200.f + 1.f / 30, 0.01f) << "an hour and ten minutes, within a frame";
}

TEST_F(EngineTest, AssetReadsCompleteInALaterFrame) {
  engine.files().SetRoot(std::string(std::getenv("LULL_ASSETS_DIR") ? std::getenv("LULL_ASSETS_DIR") : "."));
  Scene& s = engine.CreateEmptyScene();
  auto& a = s.CreateObject("a").AddComponent<Recorder>("a");
  engine.ActivateScene();
  engine.Frame(0.01f);
  int done = 0;
  bool ok = true;
  a.onFrame = [&] {
    engine.files().ReadAsync("english.xml", [&](const AssetFiles::Result& r) {
      ++done;
      ok = r.ok;
    });
    engine.files().ReadAsync("../CMakeLists.txt", [&](const AssetFiles::Result& r) {
      ++done;
      ok = ok && !r.ok;
    });
    a.onFrame = nullptr;
  };
  engine.Frame(0.01f);
  EXPECT_EQ(done, 0);
  engine.Frame(0.01f);
  EXPECT_EQ(done, 2);
  EXPECT_TRUE(ok);
}

TEST(InputTest, PrimaryPointerIsTheFirstTouchElseTheMouse) {
  Input in;
  in.BeginFrame();
  in.SetMouse({5, 6, 0}, true);
  EXPECT_TRUE(in.pointerHeld());
  EXPECT_TRUE(in.pointerWentDown());
  EXPECT_EQ(in.pointerPosition(), (Vec3{5, 6, 0}));
  // A touch that is already moving takes the position over from the mouse, with z set to 0, but is
  // not a new press. BeginFrame separates the two frames, so the mouse press of the first is no
  // longer reported as going down.
  Touch t{3, {100, 200}, {1, 1}, TouchPhase::Moved};
  in.BeginFrame();
  in.SetTouches({&t, 1});
  EXPECT_EQ(in.pointerPosition(), (Vec3{100, 200, 0}));
  EXPECT_FALSE(in.pointerWentDown());
}

}  // namespace
}  // namespace lull
