// The program's roads between scenes: the build is exactly the three exercises, "Next exercise"
// cycles through them, and the engine's and the tests' own scenes stay reachable by name for the
// simulator and the tests, but not from the command line's `--scene`.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "app/scenes/exercise_scene.h"
#include "app/scenes/scene_list.h"
#include "platform/audio/audio_mixer.h"
#include "platform/headless/scripted_input.h"
#include "platform/scene/engine.h"
#include "platform/ui/button.h"
#include "tests/app/scenario_files.h"
#include "ui/ui_flow.h"

namespace lull {
namespace {

using testing_app::Env;
using testing_app::Simulate;

TEST(SceneList, TheBuildIsExactlyTheThreeExercises) {
  Engine engine;
  engine.SetSceneList(ProgramScenes());
  std::vector<std::string> build;
  for (int i = 0; i < engine.buildSceneCount(); ++i)
    build.push_back(engine.sceneList().at(static_cast<size_t>(i)).name);
  EXPECT_EQ(build, (std::vector<std::string>{"exercise", "float", "rhythm"}));
  for (const char* name : {"exercise", "float", "rhythm"})
    EXPECT_EQ(BuildSceneIndex(ProgramScenes(), name), engine.SceneIndex(name)) << name;
  for (const char* name : {"sandbox", "backend_test", "session_test"}) {
    EXPECT_GE(engine.SceneIndex(name), engine.buildSceneCount()) << name << " is reachable by name";
    EXPECT_EQ(BuildSceneIndex(ProgramScenes(), name), -1) << name << " is not in the build";
  }
  // What a scenario file names (the desktop's --script) is found wherever the engine keeps it.
  for (const SceneEntry& s : ProgramScenes())
    EXPECT_EQ(ListSceneIndex(ProgramScenes(), s.name), engine.SceneIndex(s.name)) << s.name;
  EXPECT_EQ(ListSceneIndex(ProgramScenes(), "nowhere"), -1);
}

// A fresh engine running the program's scenes, with a scripted keyboard.
class Program {
 public:
  explicit Program(const char* scene) : engine_(Services()) {
    engine_.log().echoToStderr = false;
    engine_.System<AudioMixer>().SetMode(AudioMixer::Mode::None);
    engine_.SetSceneList(ProgramScenes());
    engine_.LoadSceneNow(engine_.SceneIndex(scene));
  }
  Engine& engine() { return engine_; }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      input.Apply(engine_.input());
      engine_.Frame(1.f / 60);
    }
  }
  ScriptedInput input;

 private:
  static EngineServices Services() {
    EngineServices s;
    s.assetsRoot = Env("LULL_ASSETS_DIR", "assets");
    return s;
  }
  Engine engine_;
};

// Escape (the back gesture on phones and in browsers) from the float and the rhythm scene returns to
// the exercise's menu; the key still held there quits nothing, and only a new press on the menu quits.
TEST(SceneList, EscapeFromTheOtherExercisesReturnsToTheExercisesMenu) {
  for (const char* from : {"float", "rhythm"}) {
    SCOPED_TRACE(from);
    Program p(from);
    p.Run(30);
    p.input.SetKey(Key::Escape, true);
    p.Run(1);
    ASSERT_EQ(p.engine().scene()->name(), "exercise");
    p.Run(90);  // held on
    UIFlow* flow = UIFlow::Instance();
    ASSERT_NE(flow, nullptr);
    EXPECT_TRUE(flow->showingMenu());
    EXPECT_FALSE(flow->showingStats());
    EXPECT_FALSE(p.engine().deviceServices().quitRequested) << "the held key is not a new press";
    p.input.SetKey(Key::Escape, false);
    p.Run(1);
    p.input.SetKey(Key::Escape, true);
    p.Run(1);
    EXPECT_TRUE(p.engine().deviceServices().quitRequested) << "Escape on the exercise's menu quits";
  }
}

// Presses the scene's own "Next exercise" button and follows where it leads.
TEST(SceneList, NextExerciseCyclesThroughTheBuildAndWrapsToTheExercise) {
  struct Case {
    const char* from;
    const char* button;
    const char* to;
  };
  const std::string statsNext = std::string(ExercisePaths::kStatsPage) + "/Next Scene Button";
  const Case cases[] = {
      {"exercise", statsNext.c_str(), "float"},
      {"float", "Canvas/Next Scene", "rhythm"},
      {"rhythm", "Canvas/Next Scene", "exercise"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EngineServices services;
    services.assetsRoot = Env("LULL_ASSETS_DIR", "assets");
    Engine engine(std::move(services));
    engine.log().echoToStderr = false;
    engine.System<AudioMixer>().SetMode(AudioMixer::Mode::None);
    engine.SetSceneList(ProgramScenes());
    engine.LoadSceneNow(engine.SceneIndex(c.from));
    for (int i = 0; i < 30; ++i) engine.Frame(1.f / 60);
    SceneObject* o = engine.scene()->Find(c.button);
    ASSERT_NE(o, nullptr) << c.button;
    o->GetComponent<Button>()->Press();
    engine.Frame(1.f / 60);
    EXPECT_EQ(engine.scene()->name(), c.to);
    EXPECT_EQ(engine.scene()->buildIndex(), engine.SceneIndex(c.to));
  }
}

TEST(SceneList, TheSimulatorStillReachesTheEnginesOwnScenesByName) {
  for (const char* name : {"sandbox", "backend_test"}) {
    SCOPED_TRACE(name);
    const nlohmann::json r = Simulate({{"scene", name}, {"steps", {{{"wait", 0.1}}}}});
    EXPECT_TRUE(r.contains("final"));
  }
}

using testing_app::RunProgram;

TEST(SceneList, TheCommandLineOffersOnlyTheBuild) {
  for (const char* name : {"sandbox", "backend_test", "session_test", "nowhere"}) {
    SCOPED_TRACE(name);
    const auto [status, out] = RunProgram(std::string("--scene ") + name);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(out,
              std::string("lull: --scene: unknown scene '") + name + "' (the scenes are: exercise, float, rhythm)\n");
  }
}

}  // namespace
}  // namespace lull
