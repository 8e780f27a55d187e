// The mindful-session export: registration at start, authorization only on the phone, one write in
// flight (a write while one is pending is dropped), a store that does not exist, a failed write
// taking the error path, and a completion arriving after the component is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "health/health_kit_mindfulness.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/services/health_store.h"
#include "platform/ui/text.h"

namespace lull {
namespace {

// A store that is there but refuses every write, as the phone's does when the user has not allowed
// the mindful-session type. The real bridges here cannot fail a write, so this one stands in.
class RefusingHealthStore : public HealthStore {
 public:
  bool IsAvailable() const override { return true; }
  void WriteMindfulSession(double, double, Completion done) override {
    ++attempts;
    const bool ok = !refusing;
    if (done) due_.push_back([done, ok] { done(ok, ok ? std::string() : "Not authorized to write mindful sessions"); });
  }
  void Authorize(Completion done) override {
    ++authorizations;
    if (done) due_.push_back([done] { done(true, {}); });
  }
  int attempts = 0;
  int authorizations = 0;
  bool refusing = true;  // cleared when the user allows the type in the phone's settings
};

class CountingRecordingStore : public RecordingHealthStore {
 public:
  void Authorize(Completion done) override {
    ++authorizations;
    RecordingHealthStore::Authorize(std::move(done));
  }
  int authorizations = 0;
};

struct Rig {
  explicit Rig(std::unique_ptr<HealthStore> store, RuntimePlatform platform = RuntimePlatform::IPhonePlayer) {
    EngineServices s;
    s.healthStore = std::move(store);
    engine = std::make_unique<Engine>(std::move(s));
    engine->log().echoToStderr = false;
    engine->device().platform = platform;
    SceneObject& o = engine->CreateEmptyScene().CreateObject("Health");
    health = &o.AddComponent<HealthKitMindfulness>();
    label = &engine->scene()->CreateObject("Error").AddComponent<Text>();
    health->errorLabel = label;
    engine->ActivateScene();
  }
  void Frame() { engine->Frame(1.f / 60); }
  std::unique_ptr<Engine> engine;
  HealthKitMindfulness* health = nullptr;
  Text* label = nullptr;
};

TEST(HealthKitMindfulness, RegistersAtStartNotAtActivation) {
  Rig rig(std::make_unique<RecordingHealthStore>());
  EXPECT_EQ(HealthKitMindfulness::Instance(), nullptr) << "activated, not started";
  rig.Frame();
  EXPECT_EQ(HealthKitMindfulness::Instance(), rig.health);
  rig.engine->scene()->Destroy(rig.health->object());
  rig.Frame();
  EXPECT_EQ(HealthKitMindfulness::Instance(), nullptr);
}

TEST(HealthKitMindfulness, AuthorizesOnlyOnThePhone) {
  struct Case {
    RuntimePlatform platform;
    int authorizations;
  };
  for (const Case& c :
       {Case{RuntimePlatform::IPhonePlayer, 1}, Case{RuntimePlatform::Android, 0}, Case{RuntimePlatform::Linux, 0}}) {
    SCOPED_TRACE(ToString(c.platform));
    auto store = std::make_unique<CountingRecordingStore>();
    CountingRecordingStore* s = store.get();
    Rig rig(std::move(store), c.platform);
    rig.Frame();
    rig.Frame();
    EXPECT_EQ(s->authorizations, c.authorizations);
  }
}

TEST(HealthKitMindfulness, AWriteWhileOneIsPendingIsDropped) {
  Rig rig(std::make_unique<RecordingHealthStore>());
  rig.Frame();
  HealthKitMindfulness& h = *rig.health;
  const auto& writes = rig.engine->healthStore().writes();

  h.WriteMindfulSession(1000, 1012);
  EXPECT_TRUE(h.writing());
  h.WriteMindfulSession(2000, 2015);  // the first has not come back: dropped, not queued
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].startUtc, 1000);
  EXPECT_EQ(writes[0].endUtc, 1012);

  rig.Frame();  // the completion runs on the main thread in a later frame
  EXPECT_FALSE(h.writing());
  EXPECT_EQ(rig.engine->log().Count("Data Written!"), 1);
  rig.Frame();
  EXPECT_EQ(writes.size(), 1u) << "the dropped write never arrives";

  h.WriteMindfulSession(3000, 3020);
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[1].startUtc, 3000);
  EXPECT_EQ(writes[1].endUtc, 3020);
  rig.Frame();
  EXPECT_EQ(rig.engine->log().Count("Data Written!"), 2);
}

TEST(HealthKitMindfulness, WithoutAStoreTheFirstWriteStaysPendingForTheRun) {
  Rig rig(std::make_unique<HealthStore>(), RuntimePlatform::Android);
  rig.Frame();
  HealthKitMindfulness& h = *rig.health;
  h.WriteMindfulSession(1000, 1012);
  EXPECT_TRUE(h.writing());
  for (int i = 0; i < 10; ++i) rig.Frame();
  EXPECT_TRUE(h.writing()) << "no completion ever comes";
  h.WriteMindfulSession(2000, 2015);
  EXPECT_TRUE(rig.engine->healthStore().writes().empty());
  EXPECT_EQ(rig.engine->log().Count("Data Written!"), 0);
  EXPECT_EQ(rig.engine->log().Count("log"), 0);
}

TEST(HealthKitMindfulness, AFailedWriteTakesTheErrorPath) {
  auto store = std::make_unique<RefusingHealthStore>();
  RefusingHealthStore* s = store.get();
  Rig rig(std::move(store));
  rig.Frame();
  HealthKitMindfulness& h = *rig.health;
  h.WriteMindfulSession(1000, 1012);
  rig.Frame();
  EXPECT_FALSE(h.writing()) << "a failure ends the write too";
  EXPECT_EQ(rig.engine->log().Count("log"), 1);
  EXPECT_EQ(rig.engine->log().Count("Data Written!"), 0) << "a failure is not reported as written";
  EXPECT_EQ(rig.label->text(), "Not authorized to write mindful sessions");
  // Not retried; the next session is offered again.
  rig.Frame();
  EXPECT_EQ(s->attempts, 1);
  h.WriteMindfulSession(2000, 2012);
  EXPECT_EQ(s->attempts, 2);
}

TEST(HealthKitMindfulness, AWriteThatSucceedsAfterAFailureClearsTheError) {
  auto store = std::make_unique<RefusingHealthStore>();
  RefusingHealthStore* s = store.get();
  Rig rig(std::move(store));
  rig.Frame();
  HealthKitMindfulness& h = *rig.health;
  h.WriteMindfulSession(1000, 1012);
  rig.Frame();
  ASSERT_EQ(rig.label->text(), "Not authorized to write mindful sessions");
  s->refusing = false;
  h.WriteMindfulSession(2000, 2012);
  rig.Frame();
  EXPECT_EQ(rig.engine->log().Count("Data Written!"), 1);
  EXPECT_EQ(rig.label->text(), "") << "the statistics page still showed an error that no longer holds";
}

TEST(HealthKitMindfulness, ACompletionAfterTheComponentIsGoneDoesNothing) {
  Rig rig(std::make_unique<RecordingHealthStore>());
  rig.Frame();
  rig.health->WriteMindfulSession(1000, 1012);
  rig.engine->scene()->Destroy(rig.health->object());  // outside a frame: at once
  rig.Frame();                                         // the completion is due now
  EXPECT_EQ(rig.engine->log().Count("Data Written!"), 0);
  EXPECT_EQ(rig.engine->healthStore().writes().size(), 1u);
}

TEST(HealthKitMindfulness, InspectAndHandler) {
  Rig rig(std::make_unique<RecordingHealthStore>());
  rig.Frame();
  Inspector in = Inspector::Reader(rig.engine->scene());
  rig.health->Inspect(in);
  EXPECT_EQ(in.out().at("errorLabel"), "Error:Text");
  EXPECT_EQ(in.out().at("writing"), false);
  EXPECT_EQ(in.out().at("isAvailable"), true);
  Inspector call = Inspector::Caller(rig.engine->scene(), "WriteMindfulSession", nlohmann::json::array({10.0, 20.0}));
  rig.health->Inspect(call);
  EXPECT_TRUE(call.found());
  EXPECT_TRUE(rig.health->writing());
}

}  // namespace
}  // namespace lull
