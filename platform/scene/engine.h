// The engine: owns the clocks, input, device facts and services, the facilities, the loaded scene
// and its singletons, and runs frames in the order of docs/architecture.md. Every component reaches
// it through its object, and a test can build a fresh engine per case; the one process-wide fact is
// which engine is current (Current(), behind the singletons' Instance() façade).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/scene/device.h"
#include "platform/scene/engine_system.h"
#include "platform/scene/frame_pace.h"
#include "platform/scene/input.h"
#include "platform/scene/overlay.h"
#include "platform/scene/random.h"
#include "platform/scene/scene.h"
#include "platform/scene/singleton_registry.h"
#include "platform/time/time.h"
#include "platform/services/analytics.h"
#include "platform/services/asset_files.h"
#include "platform/services/asset_reader.h"
#include "platform/services/crash_reporter.h"
#include "platform/services/font_source.h"
#include "platform/services/health_store.h"
#include "platform/services/log.h"
#include "platform/services/settings_store.h"

namespace lull {

class Camera;

// A scene of the program; it builds its objects into an empty scene. Scenes in the build have a
// build index and are what NextScene cycles through; the others (the engine's own and the tests')
// are reached by name only and stand outside the build order (build index −1).
struct SceneEntry {
  std::string name;
  std::function<void(Scene&)> build;
  bool inBuild = true;
};

class HttpTransport;
// Makes the transport an HttpService sends its requests with (the backend's choice).
using HttpTransportFactory = std::function<std::unique_ptr<HttpTransport>()>;

struct EngineServices {
  std::unique_ptr<SettingsStore> settings;         // default: an in-memory SQLite store
  std::unique_ptr<HealthStore> healthStore;        // default: unavailable
  std::unique_ptr<DeviceServices> deviceServices;  // default: records the requests
  std::string assetsRoot;                          // the shipped folder
  std::unique_ptr<AssetReader> assetReader;        // default: a worker thread per read
  HttpTransportFactory httpTransport;              // default: none (only canned replies settle)
  std::unique_ptr<FontSource> fonts;               // default: Debian's Noto files, no fallback faces
  uint64_t seed = 0x6c756c6cULL;
};

class Engine {
 public:
  explicit Engine(EngineServices services = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  Input& input() { return input_; }
  Device& device() { return device_; }
  Random& random() { return random_; }
  Overlay& overlay() { return overlay_; }
  // How often the backend draws (see FramePace); the backend notes each frame's input in it.
  FramePace& pace() { return pace_; }
  Log& log() { return log_; }
  SettingsStore& settings() { return *settings_; }
  Analytics& analytics() { return analytics_; }
  CrashReporter& crashReporter() { return crash_; }
  AssetFiles& files() { return files_; }
  const HttpTransportFactory& httpTransport() const { return httpTransport_; }
  // Where the UI's fonts are found (FontLibrary asks it).
  FontSource& fonts() { return *fonts_; }
  HealthStore& healthStore() { return *health_; }
  DeviceServices& deviceServices() { return *deviceServices_; }
  // The loaded scene's singletons (cleared when it unloads).
  SingletonRegistry& singletons() { return singletons_; }

  // The engine whose registry the singletons' class-level Instance() reads. It is the engine whose
  // hooks are running (a frame, a scene's load, activation or unload, a destruction); between
  // runs, the one that ran last, until it is destroyed. A run nested in another engine's hook
  // hands back to the outer engine when it ends. Null before any engine has run. Components do not
  // need it: they reach their own engine through engine().
  static Engine* Current();

  // A facility, created on first use and owned by the engine.
  template <class T> T& System() {
    for (auto& [type, sys] : systems_)
      if (type == std::type_index(typeid(T))) return static_cast<T&>(*sys);
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    systems_.emplace_back(std::type_index(typeid(T)), std::move(sys));
    return ref;
  }
  template <class T> T* FindSystem() {
    for (auto& [type, sys] : systems_)
      if (type == std::type_index(typeid(T))) return static_cast<T*>(sys.get());
    return nullptr;
  }

  // --- scenes ---
  // The scenes in the build keep their order and come first; the others follow them.
  void SetSceneList(std::vector<SceneEntry> scenes);
  const std::vector<SceneEntry>& sceneList() const { return sceneList_; }
  // How many scenes are in the build: build indices run from 0 to this − 1.
  int buildSceneCount() const { return buildSceneCount_; }
  // The position of a scene in sceneList(), found by name, whether in the build or not; −1 if none.
  int SceneIndex(std::string_view name) const;
  // The calls below that replace or unload the scene free what the hooks run on, so they are refused
  // inside a hook (logged; an assertion where assertions are on): a hook calls LoadScene instead.
  //
  // Builds the scene at `index` of sceneList() without activating it (a scenario may change tuning
  // values first).
  Scene& BuildScene(int index);
  // An empty scene to build by hand (tests).
  Scene& CreateEmptyScene(std::string name = "test", int buildIndex = -1);
  // Loads, activates and starts the built scene: OnLoad for every component, then OnActivate.
  void ActivateScene();
  // Builds and activates at once.
  void LoadSceneNow(int index);
  // Replaces the scene with the build's scene `buildIndex` at the end of the current frame (the
  // only scene change a hook may ask for). An index outside the build is logged and ignored.
  void LoadScene(int buildIndex);
  Scene* scene() { return scene_.get(); }
  const Scene* scene() const { return scene_.get(); }
  void UnloadScene();
  // Hooks are running: structural changes are deferred (new components, destruction, LoadScene)
  // or refused (the calls above, Frame).
  bool inWalk() const { return inFrame_ || busy_ > 0; }

  // Runs one frame of `unscaledDelta` seconds; the backend has filled input() before.
  void Frame(float unscaledDelta);

  // --- cameras (registered by Camera components while active, with the object they sit on, so
  // the engine finds the main one without knowing the render model) ---
  void RegisterCamera(Camera* c, const SceneObject& owner);
  void UnregisterCamera(Camera* c);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  // The first active camera whose object is tagged "MainCamera", else the first active camera.
  Camera* mainCamera() const;

  // --- used by Scene / SceneObject ---
  void OnComponentAttached(Component& c);
  void UpdateActivation(SceneObject& root);
  void UpdateActivation(Component& c);
  // Outside a frame destruction takes effect at once; inside one, at its end.
  void OnDestroyRequested();
  // Brackets a walk that hooks may re-enter with Destroy (see busy_); the engine is current inside.
  void EnterBusy();
  void LeaveBusy();

 private:
  // Makes this engine current for the length of a run of hooks (see Current()).
  void BeginRun();
  void EndRun();
  struct Run {
    explicit Run(Engine& e) : engine(e) { engine.BeginRun(); }
    ~Run() { engine.EndRun(); }
    Engine& engine;
  };
  // True (after logging, and asserting where assertions are on) when `call` comes from a hook.
  bool RefusedInWalk(const char* call);

  void WalkActivation(SceneObject& root);
  // Ends a walk begun with EnterBusy; outside a frame, what its hooks destroyed goes now.
  void EndWalk();
  void FlushPending();
  void StartComponents();
  // Checks once, as `c` starts, that its scene gave it what it needs (Component::Needs).
  void CheckWiring(const Component& c);
  void RemoveDoomed();
  void RemoveDoomedBatch();
  template <class F> void ForEachLive(std::vector<Component*>& list, unsigned char noHook, F&& f);
  void AddLive(Component* c);
  template <class F> void ForEachSystem(F&& f);

  Time time_;
  Input input_;
  Device device_;
  Random random_;
  Overlay overlay_;
  FramePace pace_;
  Log log_;
  std::unique_ptr<SettingsStore> settings_;
  Analytics analytics_;
  CrashReporter crash_{log_};
  AssetFiles files_;
  HttpTransportFactory httpTransport_;
  std::unique_ptr<FontSource> fonts_;
  std::unique_ptr<HealthStore> health_;
  std::unique_ptr<DeviceServices> deviceServices_;
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;
  SingletonRegistry singletons_{*this};

  std::vector<SceneEntry> sceneList_;
  int buildSceneCount_ = 0;
  std::unique_ptr<Scene> scene_;
  int pendingSceneLoad_ = -1;
  std::vector<Component*> live_;     // hooks run on these, in registration order
  std::vector<Component*> pending_;  // attached during a frame; live from the next one
  // Of live_, in its order: those not started yet, and those whose class may have each per-frame
  // hook (one without it leaves the list after its first call), so a frame walks only these.
  std::vector<Component*> unstarted_, onFrame_, onLateFrame_, onPhysicsStep_, onOverlay_;
  std::vector<Camera*> cameras_;
  std::vector<const SceneObject*> cameraOwners_;  // cameraOwners_[i] holds cameras_[i]
  bool inFrame_ = false;
  int busy_ = 0;             // inside a walk of the scene's lists (unload, destroy, removal): destruction waits
  int runDepth_ = 0;         // nested runs of this engine's hooks
  Engine* outer_ = nullptr;  // the engine current when the outermost run began
};

}  // namespace lull
