// Structural changes from inside the engine's walks of the hooks: a scene change asked for with
// LoadScene waits for the end of the frame, the calls that would free the scene under the running
// hooks (LoadSceneNow, CreateEmptyScene, BuildScene, UnloadScene) and a nested Frame are refused with
// a message naming the call to use, and a LoadScene outside the build is reported rather than
// dropped. Where assertions are on (the sanitizer build) a refusal stops the program instead.
// Additions and destruction during a walk are deferred; engine_test.cpp shows those.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/scene/engine.h"

namespace lull {
namespace {

class Hook : public Component {
  LULL_COMPONENT(Hook)
 public:
  void OnFrame() override {
    if (onFrame) onFrame();
  }
  void OnTeardown() override {
    if (onTeardown) onTeardown();
  }
  std::function<void()> onFrame, onTeardown;
};

class WalkGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine.log().echoToStderr = false;
    engine.SetSceneList({{"first", [](Scene& s) { s.CreateObject("Hook").AddComponent<Hook>(); }},
                         {"second", [](Scene& s) { s.CreateObject("Hook").AddComponent<Hook>(); }}});
    engine.LoadSceneNow(0);
  }
  Hook& hook() { return *engine.scene()->Find("Hook")->GetComponent<Hook>(); }
  bool Logged(const std::string& part) {
    for (const Log::Line& l : engine.log().lines())
      if (l.line.find(part) != std::string::npos) return true;
    return false;
  }
  Engine engine;
};

TEST_F(WalkGuard, LoadSceneFromAHookWaitsForTheEndOfTheFrame) {
  Scene* before = engine.scene();
  bool hookFinished = false;
  hook().onFrame = [&] {
    engine.LoadScene(1);
    // Still the same scene for the rest of this hook and this frame.
    hookFinished = engine.scene() == before;
  };
  engine.Frame(1.f / 60);
  EXPECT_TRUE(hookFinished);
  EXPECT_EQ(engine.scene()->name(), "second");
}

// Each call that would free the scene while its hooks run, from a frame hook and from a teardown.
TEST_F(WalkGuard, CallsThatReplaceTheSceneAreRefusedInsideAHook) {
  const std::function<void(Engine&)> calls[] = {
      [](Engine& e) { e.LoadSceneNow(1); },
      [](Engine& e) { e.CreateEmptyScene(); },
      [](Engine& e) { e.BuildScene(1); },
      [](Engine& e) { e.UnloadScene(); },
  };
  const char* names[] = {"LoadSceneNow", "CreateEmptyScene", "BuildScene", "UnloadScene"};
  for (size_t i = 0; i < std::size(calls); ++i) {
    SCOPED_TRACE(names[i]);
    engine.LoadSceneNow(0);
    [[maybe_unused]] Scene* before = engine.scene();  // read where assertions are off
    hook().onFrame = [&] { calls[i](engine); };
#ifdef LULL_ASSERTIONS
    EXPECT_DEATH(engine.Frame(1.f / 60), "call LoadScene\\(buildIndex\\) instead");
#else
    engine.log().Clear();
    engine.Frame(1.f / 60);
    EXPECT_EQ(engine.scene(), before) << "the scene under the hooks stays";
    EXPECT_EQ(engine.scene()->name(), "first");
    EXPECT_TRUE(Logged(std::string(names[i]) + " called from a hook")) << "the message names the call";
    EXPECT_TRUE(Logged("LoadScene(buildIndex)")) << "and the one to use";
    hook().onFrame = nullptr;
#endif
  }
  // The same while the engine walks the teardowns of an unload.
  hook().onFrame = nullptr;
  hook().onTeardown = [&] { engine.LoadSceneNow(1); };
#ifdef LULL_ASSERTIONS
  EXPECT_DEATH(engine.LoadSceneNow(0), "call LoadScene\\(buildIndex\\) instead");
  hook().onTeardown = nullptr;  // the death was the child's; this engine's own unload comes later
#else
  engine.log().Clear();
  engine.LoadSceneNow(0);  // tears "first" down; its teardown asks for "second" at once
  EXPECT_EQ(engine.scene()->name(), "first") << "the load that was running completes";
  EXPECT_TRUE(Logged("LoadSceneNow called from a hook"));
#endif
}

TEST_F(WalkGuard, FramesDoNotNest) {
  int frames = 0;
  hook().onFrame = [&] {
    ++frames;
    engine.Frame(1.f / 60);
  };
#ifdef LULL_ASSERTIONS
  EXPECT_DEATH(engine.Frame(1.f / 60), "frames do not nest");
#else
  engine.Frame(1.f / 60);
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(engine.time().frameCount(), 1);
  EXPECT_TRUE(Logged("Frame called from a hook"));
#endif
}

TEST_F(WalkGuard, LoadSceneOutsideTheBuildIsReported) {
  for (int index : {-1, 2}) {
    SCOPED_TRACE(index);
#ifdef LULL_ASSERTIONS
    EXPECT_DEATH(engine.LoadScene(index), "outside the build");
#else
    engine.log().Clear();
    engine.LoadScene(index);
    engine.Frame(1.f / 60);
    EXPECT_EQ(engine.scene()->name(), "first");
    EXPECT_TRUE(Logged("LoadScene(" + std::to_string(index) + ") ignored: the build holds scenes 0 to 1"));
#endif
  }
}

}  // namespace
}  // namespace lull
