// The scene singletons of an engine: the last registration winning, entries going with their owner
// and with the scene, generation-checked handles that read null once stale, two engines that
// never see each other's singletons, and the Instance() façade following the current engine.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/scene/engine.h"
#include "platform/scene/scene_singleton.h"

namespace lull {
namespace {

// A singleton that registers at activation, as the exercise's do.
class Hub : public Component, public SceneSingleton<Hub> {
  LULL_COMPONENT(Hub)
 public:
  void OnActivate() override { engine().singletons().Register(*this); }
};

// Members a lower layer reads, held by a component of a higher one.
struct Shared {
  int value = 0;
};
class SharedOwner : public Component, public Shared {
  LULL_COMPONENT(SharedOwner)
 public:
  void OnActivate() override {
    engine().singletons().Register(*this);
    engine().singletons().Register<Shared>(*this, this);
  }
};

// A frame hook, for reading the façade from inside an engine's run.
class Probe : public Component {
  LULL_COMPONENT(Probe)
 public:
  void OnFrame() override {
    if (onFrame) onFrame();
  }
  std::function<void()> onFrame;
};

struct World {
  World() {
    engine.log().echoToStderr = false;
    scene = &engine.CreateEmptyScene();
  }
  template <class T> T& Add(const char* name) { return scene->CreateObject(name).AddComponent<T>(); }
  Engine engine;
  Scene* scene = nullptr;
};

TEST(SingletonRegistry, TheLastRegisteredWinsAndEntriesGoWithTheirOwner) {
  World w;
  SingletonRegistry& reg = w.engine.singletons();
  Hub& first = w.Add<Hub>("first");
  EXPECT_EQ(reg.Get<Hub>(), nullptr) << "nothing before activation";
  w.engine.ActivateScene();
  EXPECT_EQ(reg.Get<Hub>(), &first);
  EXPECT_EQ(reg.OwnerOf<Hub>(), &first);

  Hub& second = w.Add<Hub>("second");
  w.engine.Frame(1.f / 60);
  EXPECT_EQ(reg.Get<Hub>(), &second);
  // Destroying the older one leaves the registered one; destroying that one clears it.
  w.scene->Destroy(first.object());
  w.engine.Frame(1.f / 60);
  EXPECT_EQ(reg.Get<Hub>(), &second);
  w.scene->Destroy(second);
  w.engine.Frame(1.f / 60);
  EXPECT_EQ(reg.Get<Hub>(), nullptr);

  // A plain value registered for its owner goes when the owner does, not before.
  SharedOwner& owner = w.Add<SharedOwner>("owner");
  w.engine.Frame(1.f / 60);
  ASSERT_EQ(reg.Get<Shared>(), &owner);
  EXPECT_EQ(reg.OwnerOf<Shared>(), &owner);
  owner.object().SetActive(false);
  EXPECT_EQ(reg.Get<Shared>(), &owner) << "deactivation clears nothing";
  w.scene->Destroy(owner.object());
  w.engine.Frame(1.f / 60);
  EXPECT_EQ(reg.Get<Shared>(), nullptr);
  EXPECT_EQ(reg.Get<SharedOwner>(), nullptr);
}

TEST(SingletonRegistry, AStaleHandleReadsNull) {
  World w;
  SingletonRegistry& reg = w.engine.singletons();
  Hub& first = w.Add<Hub>("first");
  Shared fixture;  // a test's own value, without an owner; outlives the engine's use of it
  reg.Register(fixture);
  w.engine.ActivateScene();

  const SingletonHandle<Hub> toFirst = reg.Find<Hub>();
  const SingletonHandle<Shared> toFixture = reg.Find<Shared>();
  ASSERT_TRUE(toFirst);
  EXPECT_EQ(reg.Get(toFirst), &first);
  EXPECT_EQ(reg.Get(toFixture), &fixture);
  EXPECT_FALSE(reg.Find<Probe>()) << "nothing of that kind is registered";
  EXPECT_EQ(reg.Get(reg.Find<Probe>()), nullptr);

  // The same instance registering again (a reactivation) keeps its handles.
  first.object().SetActive(false);
  first.object().SetActive(true);
  EXPECT_EQ(reg.Get(toFirst), &first);

  // Replaced: the old handle is stale though its component lives; a fresh one finds the new one.
  Hub& second = w.Add<Hub>("second");
  w.engine.Frame(1.f / 60);
  EXPECT_EQ(reg.Get(toFirst), nullptr);
  const SingletonHandle<Hub> toSecond = reg.Find<Hub>();
  EXPECT_EQ(reg.Get(toSecond), &second);

  // Its component destroyed: the handle reads null, never the freed object.
  w.scene->Destroy(second.object());
  w.engine.Frame(1.f / 60);
  EXPECT_EQ(reg.Get(toSecond), nullptr);

  // The first one registering again is a new registration: the handle taken before stays stale.
  first.object().SetActive(false);
  first.object().SetActive(true);
  EXPECT_EQ(reg.Get(toFirst), nullptr);
  EXPECT_EQ(reg.Get<Hub>(), &first);

  // The scene unloading drops everything, owned or not.
  const SingletonHandle<Hub> again = reg.Find<Hub>();
  w.engine.CreateEmptyScene();
  EXPECT_EQ(reg.Get(again), nullptr);
  EXPECT_EQ(reg.Get(toFixture), nullptr);
  EXPECT_EQ(reg.Get<Shared>(), nullptr);
}

TEST(SingletonRegistry, TwoEnginesNeverSeeEachOthersSingletons) {
  auto a = std::make_unique<World>();
  World b;
  Hub& hubA = a->Add<Hub>("hub");
  Hub& hubB = b.Add<Hub>("hub");
  SharedOwner& sharedA = a->Add<SharedOwner>("shared");
  Probe& probeA = a->Add<Probe>("probe");
  Probe& probeB = b.Add<Probe>("probe");
  Hub* seenInA = nullptr;
  Hub* seenInB = nullptr;
  probeA.onFrame = [&] { seenInA = Hub::Instance(); };
  probeB.onFrame = [&] { seenInB = Hub::Instance(); };
  a->engine.ActivateScene();
  b.engine.ActivateScene();

  EXPECT_EQ(a->engine.singletons().Get<Hub>(), &hubA);
  EXPECT_EQ(b.engine.singletons().Get<Hub>(), &hubB);
  EXPECT_EQ(a->engine.singletons().Get<Shared>(), &sharedA);
  EXPECT_EQ(b.engine.singletons().Get<Shared>(), nullptr) << "b has no such owner";

  // The façade reads the engine whose hooks run, and between runs the one that ran last.
  a->engine.Frame(1.f / 60);
  EXPECT_EQ(seenInA, &hubA);
  EXPECT_EQ(Engine::Current(), &a->engine);
  EXPECT_EQ(Hub::Instance(), &hubA);
  b.engine.Frame(1.f / 60);
  EXPECT_EQ(seenInB, &hubB);
  EXPECT_EQ(Hub::Instance(), &hubB);

  // A run of b nested in a hook of a hands back to a when it ends.
  Hub* afterNested = nullptr;
  probeA.onFrame = [&] {
    b.engine.UpdateActivation(hubB.object());
    afterNested = Hub::Instance();
  };
  a->engine.Frame(1.f / 60);
  EXPECT_EQ(afterNested, &hubA);

  // Destroying an engine that is not current leaves the current one; destroying the current one
  // leaves none.
  b.engine.Frame(1.f / 60);
  a.reset();
  EXPECT_EQ(Engine::Current(), &b.engine);
  EXPECT_EQ(Hub::Instance(), &hubB);
}

TEST(SingletonRegistry, NoEngineCurrentOnceTheCurrentOneIsGone) {
  {
    World w;
    w.Add<Hub>("hub");
    w.engine.ActivateScene();
    ASSERT_NE(Hub::Instance(), nullptr);
  }
  EXPECT_EQ(Engine::Current(), nullptr);
  EXPECT_EQ(Hub::Instance(), nullptr);
}

#ifdef LULL_ASSERTIONS
TEST(SingletonRegistryDeathTest, AComponentRegistersOnlyWithItsOwnEngine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  World a, b;
  Hub& hub = a.Add<Hub>("hub");
  EXPECT_DEATH(b.engine.singletons().Register(hub), "registers with the engine of its own scene");
}
#endif

}  // namespace
}  // namespace lull
