/*
 * Plays one JSON scenario from its text to a finished report, building a new engine on every run
 * so that nothing carries over. RunScenario parses the text, configures the engine's services,
 * device, clock and store, then builds the scene, applies the preset fields and activates it.
 * After that the player writes each frame's input and the engine runs the frame, until the steps
 * are used up. Problems found on the way are thrown as ScenarioError and turned into the result's
 * error at the end. InspectScene and the two UTC functions also stand on their own.
 */
#include "platform/headless/scenario_runner.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/audio/audio_mixer.h"
#include "platform/headless/engine_report.h"
#include "platform/headless/scenario_player.h"
#include "platform/net/http_service.h"
#include "platform/services/diary_file.h"
#include "platform/scene/inspector.h"

namespace lull {

using nlohmann::json;

namespace {

[[noreturn]] void Fail(const std::string& place, const std::string& what) { throw ScenarioError(place + ": " + what); }

// The store's entries were checked by ScenarioPlayer::Read: each is [type, value] of a value that fits.
void SeedStore(SettingsStore& s, const json& store) {
  // Relies on Read having run first: the array positions and types are not checked again here, and
  // a type other than "int" or "float" is stored as a string.
  for (auto& [k, v] : store.items()) {
    std::string type = v[0].get<std::string>();
    if (type == "int") s.SetInt(k, v[1].get<int>());
    else if (type == "float")
      s.SetFloat(k, v[1].get<float>());
    else
      s.SetString(k, v[1].get<std::string>());
  }
}

}  // namespace

std::string FormatUtc(double t) {
  // Rounding down rather than towards zero keeps times before 1970 in the right second: -0.5
  // becomes -1, which prints as 1969-12-31T23:59:59Z.
  std::time_t s = static_cast<std::time_t>(std::floor(t));
  std::tm tm{};
  gmtime_r(&s, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

std::optional<double> ParseUtc(const std::string& text) {
  int Y, M, D, h, m;
  double sec;
  char z = 0;
  // The seconds are read as a double, so "03.25Z" gives 3.25 and leaves the "Z" for the last
  // conversion. Text that stops after the seconds yields only six conversions and is refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%lf%c", &Y, &M, &D, &h, &m, &sec, &z) != 7 || z != 'Z')
    return std::nullopt;
  // Seconds may reach 60.999, which admits a leap second; it lands in the following minute,
  // because the seconds are added to the total afterwards.
  if (M < 1 || M > 12 || D < 1 || D > 31 || h > 23 || m > 59 || sec < 0 || sec >= 61) return std::nullopt;
  std::tm tm{};
  tm.tm_year = Y - 1900;
  tm.tm_mon = M - 1;
  tm.tm_mday = D;
  tm.tm_hour = h;
  tm.tm_min = m;
  // timegm reads the fields as UTC whatever the machine's time zone, where mktime would shift
  // them. tm_sec stays 0 and the seconds are added outside, which keeps the fraction:
  // 1970-01-01T00:01:02.5Z is 60 + 2.5 = 62.5.
  return static_cast<double>(timegm(&tm)) + sec;
}

json InspectScene(const Scene& scene) {
  json out = json::object();
  for (auto& o : scene.objects()) {
    if (o->isDestroyed()) continue;
    std::string path = o->Path();
    // Objects may share a path, and a plain assignment would overwrite the earlier one. Three
    // objects at "A" become "A", "A#2" and "A#3", in the order the scene lists them.
    for (int n = 2; out.contains(path); ++n) path = o->Path() + "#" + std::to_string(n);
    json obj = json::object();
    obj["SceneObject"] = {{"active", o->activeSelf()}, {"activeInHierarchy", o->activeInHierarchy()}, {"tag", o->tag}};
    obj["Transform"] = {{"localPosition", o->transform().localPosition},
                        {"localScale", o->transform().localScale},
                        {"localRotation", o->transform().localRotation}};
    for (auto& c : o->components()) {
      Inspector r = Inspector::Reader(&scene);
      c->Inspect(r);
      json fields = r.out();
      // Written after the component's own fields, so it replaces a field that is also called
      // "enabled".
      fields["enabled"] = c->enabled();
      std::string key = c->ClassName();
      // Numbers repeated components of one class the same way. The "SceneObject" and "Transform"
      // entries are already present, so a component with either class name gets a suffix too.
      for (int n = 2; obj.contains(key); ++n) key = std::string(c->ClassName()) + "#" + std::to_string(n);
      obj[key] = std::move(fields);
    }
    out[path] = std::move(obj);
  }
  return out;
}

// Only ScenarioError becomes a failed result; other exceptions pass through to the caller. The
// report is filled after the last frame, so a scenario refused during set-up or play leaves it
// empty.
ScenarioResult RunScenario(const std::string& text, const ScenarioOptions& opt) {
  ScenarioResult result;
  try {
    json sc = ScenarioPlayer::Read(text);

    EngineServices services;
    services.assetsRoot = opt.assetsRoot;
    // A fresh in-memory store: the simulator never touches the real settings file.
    services.settings = std::make_unique<SettingsStore>(":memory:");
    if (opt.fonts) services.fonts = opt.fonts();
    RuntimePlatform platform = RuntimePlatform::Linux;
    if (sc.contains("platform")) {
      auto p = sc["platform"].is_string() ? RuntimePlatformFromString(sc["platform"].get<std::string>()) : std::nullopt;
      if (!p) Fail("platform", "expects a platform name such as \"Linux\" or \"iOS\"");
      platform = *p;
    }
    // Has to be decided before the services are moved into the engine on the next line.
    if (platform == RuntimePlatform::IPhonePlayer) services.healthStore = std::make_unique<RecordingHealthStore>();
    auto engine = std::make_unique<Engine>(std::move(services));
    Engine& e = *engine;
    e.log().echoToStderr = false;
    e.device().platform = platform;
    // Sound renders into a buffer on the simulated clock: positions advance frame for frame, no device.
    e.System<AudioMixer>().SetMode(AudioMixer::Mode::Loopback);

    if (sc.contains("screen")) {
      const json& s = sc["screen"];
      // Each key missing from "screen" keeps the value the engine's device already has.
      e.device().screenWidth = s.value("width", e.device().screenWidth);
      e.device().screenHeight = s.value("height", e.device().screenHeight);
      e.device().dpi = s.value("dpi", e.device().dpi);
    }
    // A device without a vibration motor (a tablet, a browser without the Vibration API).
    e.deviceServices().canVibrate = sc.value("can_vibrate", true);
    if (sc.contains("language")) {
      auto l = sc["language"].is_string() ? SystemLanguageFromString(sc["language"].get<std::string>()) : std::nullopt;
      if (!l) Fail("language", "expects a language name such as \"English\" or \"Unknown\"");
      e.device().systemLanguage = *l;
    }
    const int fps = sc.value("fps", 60);
    double start = *ParseUtc("2026-01-01T08:00:00Z");
    if (sc.contains("start_utc")) {
      auto t = sc["start_utc"].is_string() ? ParseUtc(sc["start_utc"].get<std::string>()) : std::nullopt;
      if (!t) Fail("start_utc", "expects a UTC time such as \"2026-01-01T08:00:00Z\"");
      start = *t;
    }
    e.time().SetUtcStart(start);
    // The simulated user lives at UTC unless the scenario says otherwise: days fall alike everywhere.
    e.time().SetLocalOffset(sc.value("utc_offset_minutes", 0) * 60);
    if (sc.contains("store")) SeedStore(e.settings(), sc["store"]);
    if (sc.contains("diary")) {
      SettingsStore::Batch batch(e.settings());
      for (const DiaryEntry& d : ScenarioPlayer::ReadDiarySeed(sc["diary"]))
        if (!e.settings().AddDiaryEntry(d))
          Fail("diary", "two sessions start at " + FormatUtcMs(d.startMs) + " (a start is a row's key)");
    }
    // Canned replies only: a simulated run never reaches the network and repeats exactly.
    HttpClient& http = e.System<HttpService>().client();
    http.SetCannedOnly(true);
    if (sc.contains("http")) {
      for (auto& [url, reply] : sc["http"].items()) {
        // A reply without "status" is taken as a failure and must carry an "error" string.
        if (reply.contains("status")) http.SetCanned(url, reply["status"].get<long>());
        else
          http.SetCannedError(url, reply["error"].get<std::string>());
      }
    }
    // The constructor checks the shape of every step, so a malformed step ends the run before the
    // scene is built.
    ScenarioPlayer player(sc.contains("steps") ? sc["steps"] : json::array(), opt.screenCenterOf);
    if (opt.prepareEngine) opt.prepareEngine(e, sc);

    e.SetSceneList(opt.scenes);
    if (opt.scenes.empty()) Fail("scene", "the program has no scenes");
    int index = 0;
    if (sc.contains("scene")) {
      // A name that is not a string gets -1 and so shares the error for an unknown scene. Without
      // a "scene" key, index 0 picks the first scene in build order.
      index = sc["scene"].is_string() ? e.SceneIndex(sc["scene"].get<std::string>()) : -1;
      if (index < 0) {
        std::string names;
        for (auto& s : opt.scenes) names += (names.empty() ? "" : ", ") + s.name;
        Fail("scene", "unknown scene (the scenes are: " + names + ")");
      }
    }
    Scene& scene = e.BuildScene(index);
    // Goes between building and activating, so the objects exist to be set and already hold the
    // scenario's values when the scene is activated.
    if (sc.contains("set")) ScenarioPlayer::ApplySet(scene, sc["set"], "set");
    e.ActivateScene();

    float dt = 1.f / static_cast<float>(fps);
    int frames = 0;
    // Advance comes before Frame so that the frame sees the input written for it. The call that
    // returns false also writes input, but no frame runs on it and it is not counted.
    while (player.Advance(e, dt)) {
      e.Frame(dt);
      ++frames;
    }

    json& r = result.report;
    r["frames"] = frames;
    FillEngineReport(e, r);
    r["snapshots"] = player.snapshots();
    if (opt.extendReport) opt.extendReport(e, r);
    // Comes last so that it also covers the text added by extendReport.
    RepairReportText(r);
    result.ok = true;
  } catch (const ScenarioError& err) {
    result.ok = false;
    result.error = err.what();
  }
  return result;
}

}  // namespace lull
