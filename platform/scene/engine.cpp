#include "platform/scene/engine.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "platform/assert.h"
#include "platform/services/font_folder.h"
#include "platform/scene/scene_singleton.h"
#include "platform/scene/wiring.h"

namespace lull {

namespace {
// The engine behind the singletons' Instance() façade; see Engine::Current().
thread_local Engine* current = nullptr;
}  // namespace

Engine* Engine::Current() { return current; }

SingletonRegistry* CurrentSingletons() { return current ? &current->singletons() : nullptr; }

void Engine::BeginRun() {
  if (runDepth_++ == 0) {
    outer_ = current;
    current = this;
  }
}

void Engine::EndRun() {
  // Between runs the engine that ran last stays current, unless this run was nested in another
  // engine's hooks: that one is running again.
  if (--runDepth_ == 0 && outer_ && outer_ != this && outer_->runDepth_ > 0) current = outer_;
}

void Engine::EnterBusy() {
  BeginRun();
  ++busy_;
}

void Engine::LeaveBusy() {
  --busy_;
  EndRun();
}

bool Engine::RefusedInWalk(const char* call) {
  if (!inWalk()) return false;
  std::string line = call;
  line +=
      " called from a hook would free the scene its hooks run on; refused (a hook calls "
      "LoadScene(buildIndex), which replaces the scene at the end of the frame)";
  log_.Write(line);
  LULL_ASSERT(false, "a scene replaced or unloaded from a hook: call LoadScene(buildIndex) instead");
  return true;
}

Engine::Engine(EngineServices services)
    : random_(services.seed),
      settings_(services.settings ? std::move(services.settings) : std::make_unique<SettingsStore>()),
      files_(std::move(services.assetsRoot), std::move(services.assetReader)),
      httpTransport_(std::move(services.httpTransport)),
      fonts_(services.fonts ? std::move(services.fonts) : FontFolder::Debian()),
      health_(services.healthStore ? std::move(services.healthStore) : std::make_unique<HealthStore>()),
      deviceServices_(services.deviceServices ? std::move(services.deviceServices)
                                              : std::make_unique<DeviceServices>()) {
  log_.SetClock(&time_);
  analytics_.SetClock(&time_);
  analytics_.SetLog(&log_);
  crash_.SetClock(&time_);
  files_.SetClock(&time_);
  if (!settings_->warning().empty()) log_.Write(settings_->warning());
}

Engine::~Engine() {
  // Another engine that is current stays so; this one, once gone, is nobody's.
  Engine* after = current == this ? nullptr : current;
  UnloadScene();
  // Facilities go in reverse order of creation: later ones may use earlier ones.
  while (!systems_.empty()) systems_.pop_back();
  current = after;
}

void Engine::SetSceneList(std::vector<SceneEntry> scenes) {
  std::stable_partition(scenes.begin(), scenes.end(), [](const SceneEntry& e) { return e.inBuild; });
  buildSceneCount_ =
      static_cast<int>(std::count_if(scenes.begin(), scenes.end(), [](const SceneEntry& e) { return e.inBuild; }));
  sceneList_ = std::move(scenes);
}

int Engine::SceneIndex(std::string_view name) const {
  for (size_t i = 0; i < sceneList_.size(); ++i)
    if (sceneList_[i].name == name) return static_cast<int>(i);
  return -1;
}

Scene& Engine::CreateEmptyScene(std::string name, int buildIndex) {
  if (RefusedInWalk("CreateEmptyScene")) return *scene_;
  UnloadScene();
  scene_ = std::make_unique<Scene>(*this, std::move(name), buildIndex);
  return *scene_;
}

Scene& Engine::BuildScene(int index) {
  if (RefusedInWalk("BuildScene")) return *scene_;
  const SceneEntry& e = sceneList_.at(static_cast<size_t>(index));
  Scene& s = CreateEmptyScene(e.name, index < buildSceneCount_ ? index : -1);
  e.build(s);
  return s;
}

void Engine::ActivateScene() {
  if (!scene_ || scene_->live_) return;
  if (RefusedInWalk("ActivateScene")) return;
  scene_->live_ = true;
  // Everything built so far goes live together: load first, then activation. What the hooks create
  // waits in pending_ for the next frame; what they destroy goes when the walk is over.
  std::vector<Component*> all;
  for (auto& o : scene_->objects_)
    for (auto& c : o->components_) all.push_back(c.get());
  for (Component* c : all) {
    c->live_ = true;
    AddLive(c);
  }
  EnterBusy();
  for (Component* c : all)
    if (!c->destroyed_) c->OnLoad();
  for (Component* c : all) UpdateActivation(*c);
  EndWalk();
}

void Engine::EndWalk() {
  LeaveBusy();
  if (!inFrame_ && busy_ == 0) RemoveDoomed();
}

void Engine::LoadSceneNow(int index) {
  if (RefusedInWalk("LoadSceneNow")) return;
  BuildScene(index);
  ActivateScene();
}

void Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= buildSceneCount_) {
    std::string line = "LoadScene(" + std::to_string(buildIndex) + ") ignored: the build holds ";
    line += buildSceneCount_ > 0 ? "scenes 0 to " + std::to_string(buildSceneCount_ - 1) : std::string("no scenes");
    log_.Write(line);
    LULL_ASSERT(false, "LoadScene with a build index outside the build (see sceneList() and buildSceneCount())");
    return;
  }
  pendingSceneLoad_ = buildIndex;
}

void Engine::UnloadScene() {
  if (!scene_) return;
  if (RefusedInWalk("UnloadScene")) return;
  // Hooks may destroy objects while the scene goes; everything is freed with it below.
  Run run(*this);
  ++busy_;
  ForEachSystem([&](EngineSystem& sys) { sys.OnSceneUnload(*scene_); });
  for (Component* c : live_) {
    if (c->activated_) {
      c->activated_ = false;
      c->OnDeactivate();
    }
  }
  for (Component* c : live_) {
    c->OnTeardown();
    singletons_.Drop(*c);
  }
  // Whatever else was registered (found by a search, or a test's plain value) goes with the scene.
  singletons_.Clear();
  live_.clear();
  for (auto* list : {&unstarted_, &onFrame_, &onLateFrame_, &onPhysicsStep_, &onOverlay_}) list->clear();
  pending_.clear();
  cameras_.clear();
  cameraOwners_.clear();
  scene_.reset();
  --busy_;
}

void Engine::OnComponentAttached(Component& c) { pending_.push_back(&c); }

void Engine::UpdateActivation(Component& c) {
  if (!c.live_) return;
  bool want = c.isActiveAndEnabled();
  if (want == c.activated_) return;
  c.activated_ = want;
  // A hook that destroys its own object must not free it while the hook is still running.
  EnterBusy();
  if (want) c.OnActivate();
  else
    c.OnDeactivate();
  EndWalk();
}

void Engine::UpdateActivation(SceneObject& root) {
  EnterBusy();
  WalkActivation(root);
  EndWalk();
}

void Engine::WalkActivation(SceneObject& root) {
  // By index, re-reading the size: a hook may add a component to this object or a child under it,
  // which grows the lists being walked. The newcomers are not live yet (they go live with the next
  // frame), so the walk passes over them.
  for (size_t i = 0; i < root.components_.size(); ++i) UpdateActivation(*root.components_[i]);
  const std::vector<Transform*>& children = root.transform().children();
  for (size_t i = 0; i < children.size(); ++i) WalkActivation(children[i]->object());
}

void Engine::OnDestroyRequested() {
  if (!inFrame_ && busy_ == 0) RemoveDoomed();
}

void Engine::FlushPending() {
  while (!pending_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pending_);
    for (Component* c : batch) {
      if (c->destroyed_) continue;
      c->live_ = true;
      AddLive(c);
    }
    for (Component* c : batch) UpdateActivation(*c);
  }
}

void Engine::AddLive(Component* c) {
  live_.push_back(c);
  for (auto* list : {&unstarted_, &onFrame_, &onLateFrame_, &onPhysicsStep_, &onOverlay_}) list->push_back(c);
}

void Engine::StartComponents() {
  bool started = false;
  for (size_t i = 0; i < unstarted_.size(); ++i) {
    Component* c = unstarted_[i];
    if (!c->started_ && c->activated_) {
      c->started_ = true;
      started = true;
      CheckWiring(*c);
      c->OnStart();
    }
  }
  if (started) std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
}

void Engine::CheckWiring(const Component& c) {
  Wiring wiring(c, singletons_, log_);
  c.Needs(wiring);
}

template <class F> void Engine::ForEachSystem(F&& f) {
  // By index: a hook may create a facility (System<T>()), which appends to the list.
  for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i].second);
}

template <class F> void Engine::ForEachLive(std::vector<Component*>& list, unsigned char noHook, F&& f) {
  // Components attached during the walk wait in pending_, so the list does not change under it.
  bool dropped = false;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (c->activated_ && c->started_) {
      f(*c);
      dropped = dropped || (c->noHooks_ & noHook) != 0;
    }
  }
  if (dropped) std::erase_if(list, [noHook](const Component* c) { return (c->noHooks_ & noHook) != 0; });
}

void Engine::Frame(float unscaledDelta) {
  if (!scene_) return;
  if (inWalk()) {
    log_.Write("Frame called from a hook; refused (frames do not nest: the backend runs the next one)");
    LULL_ASSERT(false, "Frame called from a hook: frames do not nest");
    return;
  }
  Run run(*this);
  if (!scene_->live_) ActivateScene();
  inFrame_ = true;

  // 1. Clocks (the backend has filled the input), new components, starts, event processing.
  float udt = std::max(0.f, std::min(unscaledDelta, time_.maximumDeltaTime));
  time_.unscaledDeltaTime_ = udt;
  time_.unscaledTime_ += udt;
  time_.deltaTime_ = udt * time_.timeScale;
  time_.time_ += time_.deltaTime_;
  ++time_.frameCount_;
  // Store writes that failed get another chance before the hooks look at what is saved.
  settings_->Poll(time_.unscaledTime_);
  FlushPending();
  StartComponents();
  ForEachSystem([&](EngineSystem& sys) { sys.OnFrameBegin(); });

  // 2. Fixed physics steps from the accumulator of scaled time, capped per frame.
  time_.physicsAccumulator_ += time_.deltaTime_;
  int steps = 0;
  while (time_.physicsAccumulator_ >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0) {
    if (steps == time_.maxPhysicsStepsPerFrame) {
      time_.physicsAccumulator_ = 0;  // a stall: drop the backlog rather than spiral
      break;
    }
    time_.physicsAccumulator_ -= time_.fixedDeltaTime;
    ++steps;
    time_.inPhysicsStep_ = true;
    ForEachLive(onPhysicsStep_, Component::kNoPhysicsStep, [](Component& c) { c.OnPhysicsStep(); });
    ForEachSystem([&](EngineSystem& sys) { sys.OnPhysicsWorldStep(time_.fixedDeltaTime); });
    time_.inPhysicsStep_ = false;
  }

  // 3. Frame hooks.
  ForEachLive(onFrame_, Component::kNoFrame, [](Component& c) { c.OnFrame(); });

  // 4. Waiting routines resume.
  files_.ResumeRoutines();
  health_->ResumeRoutines();
  ForEachSystem([&](EngineSystem& sys) { sys.OnResumeRoutines(); });

  // 5. Simulation after the frame hooks.
  ForEachSystem([&](EngineSystem& sys) { sys.OnSimulate(time_.deltaTime_); });

  // 6. Late-frame hooks.
  ForEachLive(onLateFrame_, Component::kNoLateFrame, [](Component& c) { c.OnLateFrame(); });

  // 7. Overlay pass.
  overlay_.Clear();
  ForEachLive(onOverlay_, Component::kNoOverlay, [](Component& c) { c.OnOverlay(); });

  ForEachSystem([&](EngineSystem& sys) { sys.OnFrameEnd(); });
  inFrame_ = false;
  RemoveDoomed();
  if (pendingSceneLoad_ >= 0 && pendingSceneLoad_ < buildSceneCount_) {
    int idx = pendingSceneLoad_;
    pendingSceneLoad_ = -1;
    LoadSceneNow(idx);
  }
  pendingSceneLoad_ = -1;
}

void Engine::RemoveDoomed() {
  if (!scene_ || busy_ > 0) return;
  Run run(*this);
  ++busy_;
  // Teardown hooks may destroy more; repeat until nothing is left to remove.
  while (!scene_->doomed_.empty() || !scene_->doomedComponents_.empty()) RemoveDoomedBatch();
  --busy_;
}

void Engine::RemoveDoomedBatch() {
  std::vector<SceneObject*> doomed;
  std::vector<Component*> doomedC;
  doomed.swap(scene_->doomed_);
  doomedC.swap(scene_->doomedComponents_);
  std::vector<Component*> gone;
  for (SceneObject* o : doomed)
    for (auto& c : o->components_) gone.push_back(c.get());
  for (Component* c : doomedC) gone.push_back(c);
  for (Component* c : gone) {
    if (c->live_) {
      c->live_ = false;
      c->OnTeardown();
    }
    // Live or not (a search may have found one that never went live), it is registered no more.
    singletons_.Drop(*c);
  }
  auto isGone = [&](Component* c) { return std::find(gone.begin(), gone.end(), c) != gone.end(); };
  live_.erase(std::remove_if(live_.begin(), live_.end(), isGone), live_.end());
  for (auto* list : {&unstarted_, &onFrame_, &onLateFrame_, &onPhysicsStep_, &onOverlay_}) std::erase_if(*list, isGone);
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), isGone), pending_.end());
  // Single components first (their objects may stay).
  for (Component* c : doomedC) {
    auto& list = c->object_->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
  }
  // Detach from surviving parents, then free.
  for (SceneObject* o : doomed) {
    Transform* p = o->transform().parent();
    if (p && !p->object().destroyed_) o->transform().SetParent(nullptr);
  }
  auto& objs = scene_->objects_;
  objs.erase(std::remove_if(objs.begin(), objs.end(),
                            [&](auto& p) { return std::find(doomed.begin(), doomed.end(), p.get()) != doomed.end(); }),
             objs.end());
}

void Engine::RegisterCamera(Camera* c, const SceneObject& owner) {
  if (std::find(cameras_.begin(), cameras_.end(), c) != cameras_.end()) return;
  cameras_.push_back(c);
  cameraOwners_.push_back(&owner);
}

void Engine::UnregisterCamera(Camera* c) {
  auto it = std::find(cameras_.begin(), cameras_.end(), c);
  if (it == cameras_.end()) return;
  cameraOwners_.erase(cameraOwners_.begin() + (it - cameras_.begin()));
  cameras_.erase(it);
}

Camera* Engine::mainCamera() const {
  for (size_t i = 0; i < cameras_.size(); ++i)
    if (cameraOwners_[i]->tag == "MainCamera") return cameras_[i];
  return cameras_.empty() ? nullptr : cameras_.front();
}

}  // namespace lull
