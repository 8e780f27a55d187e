// Every scene of the program, built by its real builder, gives each component the collaborators it
// names (Component::Needs); and a real scene short of one says which component and which type.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/scenes/pause_hint.h"
#include "app/scenes/scene_list.h"
#include "effects/blob_renderer.h"
#include "effects/gradient_tint.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/engine.h"
#include "tests/app/scenario_files.h"
#include "ui/ui_flow.h"

namespace lull {
namespace {

using testing_app::Env;

EngineServices Services() {
  EngineServices s;
  s.assetsRoot = Env("LULL_ASSETS_DIR", "assets");
  return s;
}

std::vector<std::string> MissingLines(const Log& log) {
  std::vector<std::string> out;
  for (const Log::Line& l : log.lines())
    if (l.line.find("missing collaborator") != std::string::npos) out.push_back(l.line);
  return out;
}

std::string Line(const Component& c, const char* type) {
  return std::string(c.ClassName()) + " on \"" + c.object().name() + "\": missing collaborator " + type;
}

TEST(SceneWiring, EveryProgramSceneWiresEveryComponentCompletely) {
  for (const SceneEntry& entry : ProgramScenes()) {
    SCOPED_TRACE(entry.name);
    Engine engine(Services());
    engine.log().echoToStderr = false;
    engine.System<AudioMixer>().SetMode(AudioMixer::Mode::None);
    engine.SetSceneList(ProgramScenes());
    engine.LoadSceneNow(engine.SceneIndex(entry.name));
    for (int i = 0; i < 3; ++i) engine.Frame(1.f / 60);
    EXPECT_EQ(MissingLines(engine.log()), std::vector<std::string>{});
  }
}

// The exercise scene as its builder makes it, then one collaborator taken away before it starts.
TEST(SceneWiring, TheExerciseShortOfOneCollaboratorNamesWhoMissesWhat) {
  struct Case {
    const char* name;
    // Takes the collaborator away; returns the lines the start must write.
    std::function<std::vector<std::string>(Scene&)> remove;
  };
  const Case cases[] = {
      {"the pause overlay not handed to its hint",
       [](Scene& s) {
         PauseHint* hint = s.FindComponent<PauseHint>(true);
         hint->pause = nullptr;
         return std::vector<std::string>{Line(*hint, "PauseStatsState")};
       }},
      {"the blob renderer switched off",
       [](Scene& s) {
         s.FindComponent<BlobRenderer>(true)->SetEnabled(false);
         // In the order the components start: the order they were built in.
         std::vector<std::string> lines;
         std::vector<Component*> needy;
         s.FindComponents(needy, true);
         for (Component* c : needy)
           if (dynamic_cast<UIFlow*>(c) || dynamic_cast<GradientTint*>(c)) lines.push_back(Line(*c, "BlobRenderer"));
         return lines;
       }},
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine(Services());
    engine.log().echoToStderr = false;
    engine.System<AudioMixer>().SetMode(AudioMixer::Mode::None);
    engine.SetSceneList(ProgramScenes());
    Scene& scene = engine.BuildScene(engine.SceneIndex("exercise"));
    const std::vector<std::string> want = c.remove(scene);
    ASSERT_FALSE(want.empty());
    engine.ActivateScene();
#ifdef LULL_ASSERTIONS
    engine.log().echoToStderr = true;
    EXPECT_DEATH(engine.Frame(1.f / 60), want.front());
#else
    for (int i = 0; i < 3; ++i) engine.Frame(1.f / 60);
    EXPECT_EQ(MissingLines(engine.log()), want);
#endif
  }
}

}  // namespace
}  // namespace lull
