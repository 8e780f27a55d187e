// A component names what it cannot run without; the engine checks it once, as the component
// starts: a missing collaborator is one log line naming the component and the type (Release) or
// an assertion (where assertions are on), never a quiet default.
#include "platform/scene/wiring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace lull {
namespace {

struct Partner {};
struct Handed {};

class Needy : public Component {
  LULL_COMPONENT(Needy)
 public:
  const Handed* handed = nullptr;  // what a builder would hand it
  void Needs(Wiring& w) const override {
    w.Need<Partner>("Partner");
    w.Need(handed, "Handed");
  }
};

// Registers the partner at its activation, as the real providers do: built after the one that
// needs it, it must still count.
class Provider : public Component {
  LULL_COMPONENT(Provider)
 public:
  Partner partner;
  void OnActivate() override { engine().singletons().Register(partner, this); }
};

int MissingLines(const Log& log) {
  int n = 0;
  for (const Log::Line& l : log.lines()) n += l.line.find("missing collaborator") != std::string::npos;
  return n;
}

TEST(Wiring, AMissingCollaboratorIsNamedOnceAsTheComponentStarts) {
  struct Case {
    const char* name;
    bool provider;  // a later object registers the partner at activation
    bool hand;      // the builder hands the collaborator
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"complete", true, true, {}},
      {"no partner", false, true, {"Needy on \"Probe\": missing collaborator Partner"}},
      {"not handed", true, false, {"Needy on \"Probe\": missing collaborator Handed"}},
      {"neither",
       false,
       false,
       {"Needy on \"Probe\": missing collaborator Partner", "Needy on \"Probe\": missing collaborator Handed"}},
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.log().echoToStderr = c.lines.empty();  // the death test reads the line from stderr
    Scene& scene = engine.CreateEmptyScene();
    Handed handed;
    scene.CreateObject("Probe").AddComponent<Needy>().handed = c.hand ? &handed : nullptr;
    if (c.provider) scene.CreateObject("Partner").AddComponent<Provider>();
    engine.ActivateScene();
#ifdef LULL_ASSERTIONS
    if (!c.lines.empty()) {
      engine.log().echoToStderr = true;
      EXPECT_DEATH(engine.Frame(1.f / 60), c.lines.front());
      continue;
    }
#endif
    for (int i = 0; i < 3; ++i) engine.Frame(1.f / 60);
    std::vector<std::string> got;
    for (const Log::Line& l : engine.log().lines())
      if (l.line.find("missing collaborator") != std::string::npos) got.push_back(l.line);
    EXPECT_EQ(got, c.lines) << "once, at the start, not every frame";
  }
}

// Components activated later (an object switched on mid-scene) are checked as they start too.
TEST(Wiring, AComponentStartingLateIsCheckedWhenItStarts) {
  Engine engine;
  engine.log().echoToStderr = false;
  Scene& scene = engine.CreateEmptyScene();
  SceneObject& probe = scene.CreateObject("Probe");
  Handed handed;
  probe.AddComponent<Needy>().handed = &handed;
  probe.SetActive(false);
  engine.ActivateScene();
  engine.Frame(1.f / 60);
  EXPECT_EQ(MissingLines(engine.log()), 0) << "an inactive component has not started";
  scene.CreateObject("Partner").AddComponent<Provider>();
  probe.SetActive(true);
  for (int i = 0; i < 3; ++i) engine.Frame(1.f / 60);
  EXPECT_EQ(MissingLines(engine.log()), 0) << "the partner came with it";
}

}  // namespace
}  // namespace lull
