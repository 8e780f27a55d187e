// The pace cues as the simulator renders them: the real program runs a scripted session that drifts
// too fast, then too slow, then back (tests/scenarios/pace_cues_drift.json), writes the loopback
// sound as a WAV, and the WAV is measured: onsets at the drift points only, their level, no clicks,
// silence at volume 0. The visual hints do not depend on the sound settings, and the settings
// survive a restart on a real settings file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenes/exercise_scene.h"
#include "app/scenes/scene_list.h"
#include "app/scenes/sound_settings.h"
#include "app/string_ids.h"
#include "audio/pace_cues.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/slider.h"
#include "scenario_files.h"
#include "tests/testing/click_detector.h"
#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

using nlohmann::json;
using testing::ScratchDir;
using testing_app::RunProgram;
using testing_app::Scenario;
using testing_app::Simulate;

constexpr int kRate = 48000;

// The drift script's phases, seconds of the run (the press comes at 1.5 s, every stroke is 2.5 s
// at a good pace): good 1.6-11.6, too fast 11.6-14.6, good 14.6-24.6, too slow 24.6-28.6, good
// 28.6-38.6, lifted after.
struct Phase {
  double from, to;
};
constexpr Phase kFast{11.6, 14.6}, kSlow{24.6, 28.6};

// The left channel of a WAV through sox, as 32-bit floats.
std::vector<float> LeftChannel(const std::filesystem::path& wav) {
  const std::filesystem::path raw = wav.string() + ".f32";
  const std::string cmd = "sox '" + wav.string() + "' -t f32 -c 1 '" + raw.string() + "' remix 1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream f(raw, std::ios::binary);
  std::vector<float> x;
  float v;
  while (f.read(reinterpret_cast<char*>(&v), sizeof v)) x.push_back(v);
  return x;
}

// Runs `scenario` through the real program; the report, and the rendered left channel.
json RunWithWav(const json& scenario, std::vector<float>* left) {
  const ScratchDir dir("pace-cues");
  const std::filesystem::path file = dir.file("scenario.json"), wav = dir.file("run.wav");
  std::ofstream(file) << scenario.dump();
  auto [status, out] = RunProgram("sim '" + file.string() + "' --wav '" + wav.string() + "'");
  EXPECT_EQ(status, 0) << out;
  json report = json::parse(out.substr(0, out.rfind('}') + 1), nullptr, false);
  if (left) *left = LeftChannel(wav);
  return report;
}

// Where the sound rises out of silence: 10 ms blocks whose RMS passes -60 dBFS after at least a
// second below it. Seconds from the start of the run.
std::vector<double> Onsets(const std::vector<float>& x) {
  const size_t block = kRate / 100;
  std::vector<double> onsets;
  double quietFor = 1e9;
  for (size_t at = 0; at + block <= x.size(); at += block) {
    double sum = 0;
    for (size_t i = at; i < at + block; ++i) sum += double(x[i]) * x[i];
    const bool loud = std::sqrt(sum / block) > 1e-3;
    if (loud && quietFor >= 1.0) onsets.push_back(double(at) / kRate);
    quietFor = loud ? 0 : quietFor + 0.01;
  }
  return onsets;
}

double PeakBetween(const std::vector<float>& x, double from, double to) {
  double peak = 0;
  for (size_t i = size_t(from * kRate); i < std::min(x.size(), size_t(to * kRate)); ++i)
    peak = std::max(peak, double(std::fabs(x[i])));
  return peak;
}

std::vector<double> ToDouble(const std::vector<float>& x) { return {x.begin(), x.end()}; }

// The bed and the bell muted, so what sounds is the cues alone.
json CuesOnly(json sc) {
  sc["set"] = {{std::string(ExercisePaths::kAmbient) + ":AudioSource.mute", true},
               {"Sound/Bell:AudioSource.mute", true}};
  return sc;
}

TEST(PaceCueScenario, CuesSoundAtTheDriftPointsOnlyCleanlyAndAtTheirLevel) {
  std::vector<float> left;
  const json report = RunWithWav(CuesOnly(Scenario("pace_cues_drift")), &left);
  ASSERT_TRUE(report.contains("pace_cues")) << report.dump().substr(0, 400);

  // The report: one too-fast cue half a second into the fast phase, one too-slow cue in the slow
  // phase, nothing during the good strokes, no vibration in the default mode.
  const json& cues = report["pace_cues"];
  ASSERT_EQ(cues.size(), 2u) << cues.dump();
  EXPECT_EQ(cues[0]["cue"], "too_fast");
  EXPECT_EQ(cues[1]["cue"], "too_slow");
  const double fastAt = cues[0]["time"].get<double>(), slowAt = cues[1]["time"].get<double>();
  EXPECT_GE(fastAt, kFast.from + 0.5);
  EXPECT_LE(fastAt, kFast.from + 1.0);
  EXPECT_GE(slowAt, kSlow.from + 0.5);
  EXPECT_LE(slowAt, kSlow.to);
  EXPECT_EQ(report["vibrations"], 0);

  // The rendered sound: exactly two onsets, each within a frame and a block of its cue.
  ASSERT_GT(left.size(), size_t(38 * kRate));
  const std::vector<double> onsets = Onsets(left);
  ASSERT_EQ(onsets.size(), 2u) << "onsets at " << ::testing::PrintToString(onsets);
  EXPECT_NEAR(onsets[0], fastAt, 0.03);
  EXPECT_NEAR(onsets[1], slowAt, 0.03);
  std::printf("cue onsets in the rendered sound: %.3f s (too fast), %.3f s (too slow)\n", onsets[0], onsets[1]);

  // Levels: a clip peaking at -6 dBFS through a source at 0.6 peaks near -10.4 dBFS; silence
  // (below -80 dBFS) during the good strokes before, between and after the cues.
  for (double at : onsets) {
    const double db = 20 * std::log10(PeakBetween(left, at, at + 1.6));
    EXPECT_GT(db, -14.0) << "at " << at;
    EXPECT_LT(db, -8.0) << "at " << at;
  }
  EXPECT_LT(PeakBetween(left, 1.6, kFast.from + 0.5), 1e-4);
  EXPECT_LT(PeakBetween(left, onsets[0] + 1.7, kSlow.from), 1e-4);
  EXPECT_LT(PeakBetween(left, onsets[1] + 1.7, double(left.size()) / kRate), 1e-4);

  // No clicks: the detector and limit the synthesized sounds are held to.
  double clickAt = 0;
  EXPECT_LT(testing_sound::WorstClickRatio(ToDouble(left), kRate, false, &clickAt), testing_sound::kClickRatioLimit)
      << "click near " << clickAt << " s";
}

TEST(PaceCueScenario, TheFullMixStaysFreeOfClicksWhileTheBedDimsAndCuesPlay) {
  std::vector<float> left;
  const json report = RunWithWav(Scenario("pace_cues_drift"), &left);
  ASSERT_EQ(report["pace_cues"].size(), 2u);
  // The run ends with the bed still fading out; the recording is faded over its last 50 ms, as a
  // player would, so its cut is not taken for a click of the mix.
  std::vector<double> mix = ToDouble(left);
  const size_t fade = kRate / 20;
  for (size_t i = 0; i < fade && i < mix.size(); ++i)
    mix[mix.size() - 1 - i] *= 0.5 - 0.5 * std::cos(3.141592653589793 * double(i) / fade);
  double clickAt = 0;
  EXPECT_LT(testing_sound::WorstClickRatio(mix, kRate, false, &clickAt), testing_sound::kClickRatioLimit)
      << "click near " << clickAt << " s";
  // The bed dims while the pace is out of the band: quieter late in the slow phase than just before it.
  auto rms = [&](double from, double to) {
    double sum = 0;
    for (size_t i = size_t(from * kRate); i < size_t(to * kRate); ++i) sum += double(left[i]) * left[i];
    return std::sqrt(sum / ((to - from) * kRate));
  };
  EXPECT_LT(rms(kSlow.to - 1.0, kSlow.to), 0.5 * rms(kSlow.from - 2.0, kSlow.from));
}

TEST(PaceCueScenario, VolumeZeroRendersExactSilenceAndVibrationFollowsTheMode) {
  struct Case {
    const char* what;
    json store;
    bool silent;
    int cues, vibrations;
  };
  const Case cases[] = {
      {"volume 0", {{"volume", {"float", 0}}}, true, 2, 0},
      {"volume 0, cues with vibration", {{"volume", {"float", 0}}, {"paceCues", {"int", 2}}}, true, 2, 2},
      {"cues off", {{"paceCues", {"int", 0}}}, false, 0, 0},
      // A device without a motor plays a stored "with vibration" as sound and keeps the choice.
      {"cues with vibration, no motor", {{"paceCues", {"int", 2}}, {"can_vibrate", false}}, false, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json sc = Scenario("pace_cues_drift");
    for (auto& [k, v] : c.store.items()) (k == "can_vibrate" ? sc[k] : sc["store"][k]) = v;
    std::vector<float> left;
    const json report = RunWithWav(sc, &left);
    EXPECT_EQ(report["pace_cues"].size(), size_t(c.cues));
    EXPECT_EQ(report["vibrations"], c.vibrations);
    if (c.store.contains("paceCues")) {
      EXPECT_EQ(report["store"]["paceCues"], c.store["paceCues"]);
    }
    if (c.silent) {
      EXPECT_EQ(report["audio"]["peak"], 0);
      EXPECT_EQ(PeakBetween(left, 0, 1e9), 0) << "not even a residue";
    } else {
      EXPECT_GT(report["audio"]["peak"].get<double>(), 0.01);
    }
  }
}

// The hint the eyes read is the same whatever the ears get.
TEST(PaceCueScenario, TheVisualHintsDoNotDependOnTheSoundSettings) {
  auto hints = [](const json& store) {
    json sc = Scenario("pace_cues_drift");
    for (auto& [k, v] : store.items()) sc["store"][k] = v;
    const json r = Simulate(sc);
    json out = json::object();
    for (const char* snap : {"good", "fast", "slow"}) out[snap] = r["snapshots"][snap][ExercisePaths::kHint];
    return out;
  };
  const json reference = hints(json::object());
  ASSERT_FALSE(reference["fast"].is_null());
  EXPECT_EQ(hints({{"volume", {"float", 0}}}), reference);
  EXPECT_EQ(hints({{"paceCues", {"int", 0}}}), reference);
  EXPECT_EQ(hints({{"paceCues", {"int", 2}}}), reference);
}

// The cue choice on the menu: a tap on an option picks that mode, marks it and stores it; tapping
// starts no session. An option left out leaves the others the row.
TEST(PaceCueScenario, TheCueChoicePicksTheTappedModeAndStoresIt) {
  const std::string choice =
      std::string(ExercisePaths::kSettings) + "/Cues/Choice";  // "Pace cues: Off / Sound / Sound + vibration"
  struct Case {
    int option;  // 1-based, left to right
    const char* mode;
  };
  for (const Case c : {Case{1, "Off"}, Case{3, "SoundAndVibration"}, Case{2, "Sound"}}) {
    SCOPED_TRACE(c.mode);
    const json steps =
        json::array({{{"wait", 1.5}}, {{"tap", choice + "/Option " + std::to_string(c.option)}}, {{"wait", 0.3}}});
    const json r = Simulate({{"scene", "exercise"}, {"steps", steps}});
    EXPECT_EQ(r["final"]["Sound/Pace Cues"]["PaceCues"]["mode"], c.mode);
    EXPECT_EQ(r["final"][choice]["SegmentedChoice"]["chosen"], c.option - 1);
    if (c.option != 2) EXPECT_EQ(r["store"]["paceCues"], json::array({"int", c.option - 1}));
    else
      EXPECT_FALSE(r["store"].contains("paceCues")) << "the default is not written";
    for (const json& ev : r["analytics"]) EXPECT_NE(ev["event"], "session_start");
  }

  // Without the third option the other two share the row.
  const json steps = json::array({{{"wait", 1.5}},
                                  {{"call", choice + ":SegmentedChoice.SetOptionShown"}, {"args", {2, false}}},
                                  {{"wait", 0.2}},
                                  {{"snapshot", "two"}}});
  const json r = Simulate({{"scene", "exercise"}, {"steps", steps}});
  const json& two = r["snapshots"]["two"];
  EXPECT_FALSE(two[choice + "/Option 3"]["SceneObject"]["active"].get<bool>());
  const float row = two[choice]["RectTransform"]["rect"][2].get<float>();
  const float first = two[choice + "/Option 1"]["RectTransform"]["rect"][2].get<float>();
  const float second = two[choice + "/Option 2"]["RectTransform"]["rect"][2].get<float>();
  EXPECT_NEAR(first + second + 4, row, 1) << "the two options fill the row";
}

// Where the device cannot vibrate the choice offers off and sound only; a stored "with vibration"
// is marked and played as sound, and stays stored until the user picks another mode. Where it can,
// all three are offered and a stored "with vibration" is what plays.
TEST(PaceCueScenario, WithoutAMotorTheCueChoiceOffersOffAndSound) {
  const std::string choice = std::string(ExercisePaths::kSettings) + "/Cues/Choice";
  struct Case {
    const char* what;
    bool canVibrate;
    int stored;  // -1: nothing stored
    int tap;     // 1-based option tapped, 0: none
    json store;  // the stored mode after the tap (null: none)
    int marked;  // the option marked, 0-based
    const char* played;
  };
  const Case cases[] = {
      {"none stored, untouched", false, -1, 0, nullptr, 1, "Sound"},
      {"off tapped", false, -1, 1, json::array({"int", 0}), 0, "Off"},
      {"with vibration stored, untouched", false, 2, 0, json::array({"int", 2}), 1, "Sound"},
      {"with vibration stored, off tapped", false, 2, 1, json::array({"int", 0}), 0, "Off"},
      {"with vibration stored, sound tapped", false, 2, 2, json::array({"int", 1}), 1, "Sound"},
      {"a motor: with vibration stored", true, 2, 0, json::array({"int", 2}), 2, "SoundAndVibration"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json steps = json::array({{{"wait", 1.5}}});
    if (c.tap)
      steps.push_back({{"tap", choice + "/Option " + std::to_string(c.tap)}}), steps.push_back({{"wait", 0.3}});
    json sc = {{"scene", "exercise"}, {"can_vibrate", c.canVibrate}, {"steps", steps}};
    if (c.stored >= 0) sc["store"]["paceCues"] = json::array({"int", c.stored});
    const json r = Simulate(sc);
    EXPECT_EQ(r["store"].value("paceCues", json()), c.store);
    EXPECT_EQ(r["final"]["Sound/Pace Cues"]["PaceCues"]["mode"], c.played);
    EXPECT_EQ(r["final"][choice]["SegmentedChoice"]["chosen"], c.marked);
    EXPECT_EQ(r["final"][choice + "/Option 3"]["SceneObject"]["active"], c.canVibrate);
  }
}

// The settings card's values go to the settings file and come back on the next start.
TEST(PaceCueScenario, SoundPreferencesSurviveARestart) {
  const ScratchDir dir("pace-cues");
  const std::string path = dir.file("settings.db").string();
  auto start = [&](auto&& use) {
    EngineServices services;
    services.settings = std::make_unique<SettingsStore>(path);
    services.assetsRoot = testing_app::Env("LULL_ASSETS_DIR", "assets");
    Engine e(std::move(services));
    e.log().echoToStderr = false;
    e.System<AudioMixer>().SetMode(AudioMixer::Mode::None);
    e.SetSceneList(ProgramScenes());
    e.LoadSceneNow(0);
    std::vector<SoundSettings*> s;
    std::vector<PaceCues*> c;
    e.scene()->FindComponents(s);
    e.scene()->FindComponents(c);
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(c.size(), 1u);
    e.Frame(1.f / 60);
    use(e, *s[0], *c[0]);
  };
  start([](Engine& e, SoundSettings& s, PaceCues& c) {
    EXPECT_EQ(s.volume, 1);  // first start: the defaults
    EXPECT_EQ(c.mode, PaceCueMode::Sound);
    s.OnVolumeChange(35);
    s.OnPaceCuesNext();  // sound → sound and vibration
    EXPECT_FLOAT_EQ(e.System<AudioMixer>().masterVolume(), 0.35f);
  });
  start([](Engine& e, SoundSettings& s, PaceCues& c) {
    EXPECT_FLOAT_EQ(s.volume, 0.35f);
    EXPECT_FLOAT_EQ(e.System<AudioMixer>().masterVolume(), 0.35f);
    EXPECT_EQ(c.mode, PaceCueMode::SoundAndVibration);
    EXPECT_FLOAT_EQ(s.volumeSlider->value(), 35);
    s.OnVolumeChange(0);
    s.OnPaceCuesNext();  // → off
  });
  start([](Engine& e, SoundSettings&, PaceCues& c) {
    EXPECT_EQ(e.System<AudioMixer>().masterVolume(), 0);
    EXPECT_EQ(c.mode, PaceCueMode::Off);
    EXPECT_EQ(e.settings().GetInt(SoundSettings::keyPaceCues, -1), 0);
  });
}

}  // namespace
}  // namespace lull
