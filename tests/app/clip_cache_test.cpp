// The on-disk clip cache and the program's sound set built through it: a sound file plays as
// written, a damaged or foreign one is never played but rebuilt, and the background preparation
// hands every clip over on a later frame end, with the same samples as synthesis in place. Every
// case works in its own temporary folder, never in the user's cache.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/scenes/app_sounds.h"
#include "app/sounds/clip_cache.h"
#include "app/sounds/sound_set.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 22050;

// A cache folder not made yet, inside a scratch folder removed afterwards.
class TempFolder {
 public:
  const fs::path& path() const { return path_; }

 private:
  testing::ScratchDir scratch_{"clip-cache"};
  fs::path path_ = scratch_.file("cache");
};

const SoundRecipe& Recipe(const char* name) {
  for (const SoundRecipe& r : SoundRecipes())
    if (std::string(r.name) == name) return r;
  ADD_FAILURE() << "no recipe " << name;
  return SoundRecipes()[0];
}

std::vector<char> ReadBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
void WriteBytes(const fs::path& p, const std::vector<char>& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(ClipCacheTest, StoredClipReadsBackSampleForSample) {
  TempFolder dir;
  ClipCache cache(dir.path() / "nested" / "lull");
  const SoundRecipe& snap = Recipe("rope_snap");
  const Pcm made = snap.synth(kRate);
  std::string error;
  ASSERT_TRUE(cache.Store(snap, made, &error)) << error;
  EXPECT_TRUE(fs::exists(cache.PathFor(snap, kRate)));
  const std::optional<Pcm> back = cache.Load(snap, kRate);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->sampleRate, kRate);
  EXPECT_EQ(back->channels, made.channels);
  EXPECT_EQ(back->samples, made.samples);
  // Read in 16 bits: the float samples, converted (the bell is longer than the reading window).
  const SoundRecipe& bell = Recipe("bell");
  const Pcm rung = bell.synth(kRate);
  ASSERT_GT(rung.samples.size(), 16384u);
  ASSERT_TRUE(cache.Store(bell, rung, &error)) << error;
  for (const auto& [recipe, pcm] : {std::pair{&snap, &made}, std::pair{&bell, &rung}}) {
    const std::optional<Pcm16> back16 = cache.Load16(*recipe, kRate);
    ASSERT_TRUE(back16) << recipe->name;
    EXPECT_EQ(back16->sampleRate, kRate);
    EXPECT_EQ(back16->channels, pcm->channels);
    EXPECT_EQ(back16->samples, ToPcm16(*pcm).samples);
  }
  EXPECT_FALSE(cache.Load16(snap, 44100));
  // Another rate or another recipe is another file.
  EXPECT_FALSE(cache.Load(snap, 44100));
  EXPECT_FALSE(cache.Load(Recipe("body"), kRate));
  EXPECT_NE(cache.PathFor(snap, kRate), cache.PathFor(snap, 44100));
}

// Each damage a file can come to; none of them may reach the speakers.
struct Damage {
  const char* name;
  std::function<void(std::vector<char>&)> apply;
};

const Damage kDamages[] = {
    {"truncated by one sample", [](std::vector<char>& b) { b.erase(b.end() - 4, b.end()); }},
    {"cut inside the header", [](std::vector<char>& b) { b.resize(20); }},
    {"empty", [](std::vector<char>& b) { b.clear(); }},
    {"one flipped bit in the samples", [](std::vector<char>& b) { b[b.size() / 2] ^= 0x10; }},
    {"last sample changed", [](std::vector<char>& b) { b[b.size() - 1] ^= 0x01; }},
    {"samples zeroed", [](std::vector<char>& b) { std::fill(b.begin() + 32, b.end(), 0); }},
    {"grown by a sample", [](std::vector<char>& b) { b.insert(b.end(), 4, '\0'); }},
    {"wrong magic", [](std::vector<char>& b) { b[0] = 'X'; }},
    {"another format", [](std::vector<char>& b) { b[8] = 9; }},
    {"header rate differs from the name", [](std::vector<char>& b) { b[12] ^= 0x01; }},
    {"three channels", [](std::vector<char>& b) { b[16] = 3; }},
    {"frame count changed", [](std::vector<char>& b) { b[21] = static_cast<char>(b[21] + 1); }},
};

TEST(ClipCacheTest, DamagedFileIsNeverPlayedAndIsRebuilt) {
  const SoundRecipe& snap = Recipe("rope_snap");
  const Pcm fresh = snap.synth(kRate);
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    TempFolder dir;
    ClipCache cache(dir.path());
    ASSERT_TRUE(cache.Store(snap, fresh, nullptr));
    const fs::path file = cache.PathFor(snap, kRate);
    std::vector<char> bytes = ReadBytes(file);
    d.apply(bytes);
    WriteBytes(file, bytes);

    EXPECT_FALSE(cache.Load(snap, kRate));
    EXPECT_FALSE(cache.Load16(snap, kRate));
    // Made through the cache: the synthesized clip, and the file is whole again.
    std::string error;
    const Pcm made = MakeRecipePcm(snap, kRate, &cache, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(made.samples, fresh.samples);
    const std::optional<Pcm> again = cache.Load(snap, kRate);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->samples, fresh.samples);
  }
}

TEST(ClipCacheTest, MakingThroughTheCacheReadsTheStoredFileWithoutSynthesizing) {
  TempFolder dir;
  ClipCache cache(dir.path());
  const SoundRecipe& snap = Recipe("rope_snap");
  // A sound file whose samples no synthesis makes: it is what comes back.
  Pcm marked = snap.synth(kRate);
  marked.samples[0] = 0.123f;
  ASSERT_TRUE(cache.Store(snap, marked, nullptr));
  EXPECT_EQ(MakeRecipePcm(snap, kRate, &cache, nullptr).samples, marked.samples);
  EXPECT_EQ(MakeRecipePcm16(snap, kRate, &cache, nullptr).samples, ToPcm16(marked).samples);
  EXPECT_EQ(ToPcm16(marked).samples[0], 4030);  // 0.123 x 32767
}

TEST(ClipCacheTest, UnwritableFolderStillGivesTheClip) {
  TempFolder dir;
  fs::create_directories(dir.path());
  WriteBytes(dir.path() / "file", {'x'});
  ClipCache cache(dir.path() / "file" / "below");
  const SoundRecipe& snap = Recipe("rope_snap");
  std::string error;
  const Pcm made = MakeRecipePcm(snap, kRate, &cache, &error);
  EXPECT_EQ(made.samples, snap.synth(kRate).samples);
  EXPECT_NE(error, "");
}

struct EnvCase {
  const char* xdg;  // nullptr: unset
  const char* home;
  const char* expected;
};

TEST(ClipCacheTest, UserFolderFollowsTheCacheHomeVariable) {
  const char* savedXdg = std::getenv("XDG_CACHE_HOME");
  const char* savedHome = std::getenv("HOME");
  const std::string xdgBefore = savedXdg ? savedXdg : "", homeBefore = savedHome ? savedHome : "";
  const EnvCase cases[] = {
      {"/tmp/c", "/home/u", "/tmp/c/lull"},
      {nullptr, "/home/u", "/home/u/.cache/lull"},
      {"", "/home/u", "/home/u/.cache/lull"},
      // Relative paths in the variable are not to be used.
      {"rel/dir", "/home/u", "/home/u/.cache/lull"},
      {nullptr, nullptr, ""},
  };
  for (const EnvCase& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
    if (c.xdg) setenv("XDG_CACHE_HOME", c.xdg, 1);
    else
      unsetenv("XDG_CACHE_HOME");
    if (c.home) setenv("HOME", c.home, 1);
    else
      unsetenv("HOME");
    EXPECT_EQ(UserClipCacheDir().string(), c.expected);
  }
  if (savedXdg) setenv("XDG_CACHE_HOME", xdgBefore.c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
  if (savedHome) setenv("HOME", homeBefore.c_str(), 1);
  else
    unsetenv("HOME");
}

// ---- the program's sound set ------------------------------------------------------------------

// An engine without sound output; `prepare` runs before its scene is built.
struct QuietEngine {
  explicit QuietEngine(
      const std::function<void(Engine&)>& prepare = {}, std::function<void(Scene&)> build = [](Scene&) {})
      : engine(EngineServices{}) {
    engine.log().echoToStderr = false;
    engine.System<AudioMixer>().SetMode(AudioMixer::Mode::None);
    if (prepare) prepare(engine);
    engine.SetSceneList({{"scene", std::move(build)}});
    engine.LoadSceneNow(0);
  }
  // Frames until every clip is there (the worker needs a moment; each frame waits a millisecond).
  bool RunUntilReady() {
    AppSounds& sounds = engine.System<AppSounds>();
    for (int frame = 0; frame < 60000 && !sounds.isReady(); ++frame) {
      engine.Frame(1.f / 60);
      if (!sounds.isReady()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return sounds.isReady();
  }
  Engine engine;
};

TEST(AppSoundsTest, BackgroundClipsArriveAtAFrameEndAndMatchInPlaceSynthesis) {
  TempFolder dir;
  QuietEngine inPlace, background([&](Engine&e) { e.System<AppSounds>().PrepareInBackground(dir.path()); });
  AppSounds& reference = inPlace.engine.System<AppSounds>();
  AppSounds& sounds = background.engine.System<AppSounds>();
  const AudioClip& ambient = sounds.ambient();
  const AudioClip& body = sounds.body();
  // Handed out at once, and nothing waits for the worker on the frame loop.
  EXPECT_FALSE(sounds.isReady());
  ASSERT_TRUE(background.RunUntilReady());
  // The objects handed out first now hold the samples.
  EXPECT_EQ(&ambient, &sounds.ambient());
  ASSERT_TRUE(ambient.isValid());
  EXPECT_EQ(ambient.channels(), 2);
  EXPECT_EQ(ambient.name(), "ambient");
  // Held in 16 bits: the in-place float clips, converted.
  ASSERT_TRUE(ambient.isCompact());
  ASSERT_TRUE(body.isCompact());
  for (const auto& [clip, made] : {std::pair{&ambient, &reference.ambient()}, std::pair{&body, &reference.body()}}) {
    SCOPED_TRACE(clip->name());
    ASSERT_EQ(clip->pcm16().size(), made->pcm().size());
    for (size_t i = 0; i < made->pcm().size(); ++i)
      ASSERT_EQ(clip->pcm16()[i], AudioClip::ToSample16(made->pcm()[i])) << i;
  }
  // And went into the cache folder given, one file per recipe.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) files += e.path().extension() == ".clip";
  EXPECT_EQ(files, static_cast<int>(SoundRecipes().size()));
}

// The worker starts only once the first frame is over: even with a filled cache and time to spare
// before that frame, its clips are still empty after it, and arrive in the frames that follow.
TEST(AppSoundsTest, BackgroundReadsBeginAfterTheFirstFrame) {
  TempFolder dir;
  {
    QuietEngine fill([&](Engine& e) { e.System<AppSounds>().PrepareInBackground(dir.path()); });
    ASSERT_TRUE(fill.RunUntilReady());
  }
  QuietEngine later([&](Engine& e) { e.System<AppSounds>().PrepareInBackground(dir.path()); });
  AppSounds& sounds = later.engine.System<AppSounds>();
  const AudioClip& ambient = sounds.ambient();
  // Far longer than reading the cache takes: a worker started already would be done.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  later.engine.Frame(1.f / 60);
  EXPECT_FALSE(ambient.isValid()) << "the clips were read during the first frame";
  ASSERT_TRUE(later.RunUntilReady());
  EXPECT_TRUE(ambient.isValid());
}

// Without threads (the browser): handed out empty, then one clip per frame end in recipe order,
// each the same samples as made in place; with frames to show first, none before those have passed.
TEST(AppSoundsTest, ClipsMadeAcrossFramesArriveOnePerFrameEnd) {
  QuietEngine inPlace;
  AppSounds& reference = inPlace.engine.System<AppSounds>();
  for (const int shownFirst : {0, 1, 3}) {
    SCOPED_TRACE(shownFirst);
    QuietEngine stepped([&](Engine& e) { e.System<AppSounds>().PrepareAcrossFrames(shownFirst); });
    AppSounds& sounds = stepped.engine.System<AppSounds>();
    const AudioClip* clips[] = {&sounds.ambient(), &sounds.bell(),    &sounds.ropeStress(), &sounds.ropeSnap(),
                                &sounds.body(),    &sounds.cueFast(), &sounds.cueSlow()};
    constexpr int kClips = static_cast<int>(std::size(clips));
    ASSERT_EQ(static_cast<size_t>(kClips), SoundRecipes().size());
    for (const AudioClip* c : clips) EXPECT_FALSE(c->isValid()) << "nothing is made before a frame has ended";
    for (int frame = 0; frame < shownFirst + kClips; ++frame) {
      stepped.engine.Frame(1.f / 60);
      for (int k = 0; k < kClips; ++k)
        EXPECT_EQ(clips[k]->isValid(), frame >= shownFirst + k) << "clip " << k << " after frame " << frame;
    }
    EXPECT_TRUE(sounds.isReady());
    EXPECT_TRUE(std::equal(clips[0]->pcm().begin(), clips[0]->pcm().end(), reference.ambient().pcm().begin(),
                           reference.ambient().pcm().end()));
    EXPECT_TRUE(std::equal(clips[4]->pcm().begin(), clips[4]->pcm().end(), reference.body().pcm().begin(),
                           reference.body().pcm().end()));
  }
}

// The float scene's hum and rope creaks play on awake: asked before their clips arrive, they must
// still start once the samples are there, whichever way the clips are made.
TEST(AppSoundsTest, SourcesThatPlayOnAwakeStartWhenTheirClipArrives) {
  TempFolder dir;
  const std::function<void(Engine&)> modes[] = {
      [&](Engine& engine) { engine.System<AppSounds>().PrepareInBackground(dir.path()); },
      [](Engine& engine) { engine.System<AppSounds>().PrepareAcrossFrames(); }};
  for (const auto& mode : modes) {
    AudioSource* hum = nullptr;
    AudioSource* quiet = nullptr;
    QuietEngine e(mode, [&](Scene& scene) {
      hum = &scene.CreateObject("Hum").AddComponent<AudioSource>();
      hum->clip = &scene.engine().System<AppSounds>().body();
      hum->loop = true;
      hum->playOnAwake = true;
      quiet = &scene.CreateObject("Bell").AddComponent<AudioSource>();
      quiet->clip = &scene.engine().System<AppSounds>().bell();
    });
    ASSERT_TRUE(e.RunUntilReady());
    e.engine.Frame(1.f / 60);
    EXPECT_TRUE(hum->isPlaying());
    EXPECT_FALSE(quiet->isPlaying()) << "a source that does not play on awake waits to be played";
  }
}

TEST(AppSoundsTest, InPlaceSynthesisWritesNoFile) {
  TempFolder dir;
  const char* saved = std::getenv("XDG_CACHE_HOME");
  const std::string before = saved ? saved : "";
  setenv("XDG_CACHE_HOME", dir.path().c_str(), 1);
  {
    QuietEngine e;
    EXPECT_TRUE(e.engine.System<AppSounds>().ropeSnap().isValid());
  }
  EXPECT_FALSE(fs::exists(dir.path()));
  if (saved) setenv("XDG_CACHE_HOME", before.c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
}

}  // namespace
}  // namespace lull
