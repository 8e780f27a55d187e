// The sound facility driven through real frames: levels and timing measured on audio rendered by
// OpenAL's loopback device, and the clock-driven mode without a device held to the same timeline.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/engine.h"
#include "tests/testing/tone.h"

namespace lull {
namespace {

using testing::Level;
using testing::Sine;
constexpr int kRate = testing::kToneRate;
constexpr float kFrame = 1.f / 60;  // 800 output frames at kRate

// 0 at the start rising to 1 at the end: a sample's value says where in the clip it came from.
AudioClip Ramp(float seconds) {
  // The last sample is (frames - 1) / frames, just under 1. For the one-second ramp used below, a
  // value equals the position in seconds: frame 24000 holds 0.5.
  const int frames = static_cast<int>(std::lround(seconds * kRate));
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = static_cast<float>(i) / static_cast<float>(frames);
  return AudioClip(kRate, 1, std::move(s), "ramp");
}

// A fresh engine with a mixer in the given mode, a scene, and every rendered sample kept.
struct Rig {
  explicit Rig(AudioMixer::Mode mode) : mixer(engine.System<AudioMixer>()) {
    engine.log().echoToStderr = false;
    mixer.SetMode(mode);
    mixer.SetSampleRate(kRate);
    mixer.SetRenderSink([this](std::span<const float> s) { rendered.insert(rendered.end(), s.begin(), s.end()); });
    scene = &engine.CreateEmptyScene();
  }
  AudioSource& Add(const AudioClip* clip, bool loop = false, std::string name = "Sound") {
    auto& s = scene->CreateObject(std::move(name)).AddComponent<AudioSource>();
    s.clip = clip;
    s.loop = loop;
    return s;
  }
  void Start() { engine.ActivateScene(); }
  void Run(float seconds) {
    for (int n = static_cast<int>(std::lround(seconds / kFrame)); n > 0; --n) engine.Frame(kFrame);
  }
  double seconds() const { return static_cast<double>(rendered.size()) / 2 / kRate; }
  float At(double t, int channel = 0) const {
    return rendered.at(static_cast<size_t>(std::lround(t * kRate)) * 2 + static_cast<size_t>(channel));
  }
  double Rms(double t0, double t1) const {
    return testing::Rms(std::span<const float>(rendered), static_cast<size_t>(t0 * kRate),
                        static_cast<size_t>(t1 * kRate), 2);
  }
  // Output frames up to the last one that is not silent.
  size_t SoundingFrames() const { return testing::SoundingLength(std::span<const float>(rendered), 2); }

  // The engine is declared before the mixer reference because members are initialised in
  // declaration order and the reference is obtained from the engine.
  Engine engine;
  AudioMixer& mixer;
  Scene* scene = nullptr;
  std::vector<float> rendered;
};

// --- levels on rendered audio ---

TEST(AudioMixerLoopback, VolumeAndMuteScaleTheRenderedLevel) {
  // 440 Hz fits the one-second clip a whole number of times, so the loop has no seam.
  const AudioClip tone = Sine(440, 0.5f, 1);
  Rig ref(AudioMixer::Mode::Loopback);
  ref.Add(&tone, true).Play();
  ref.Start();
  ref.Run(1.2f);
  const double full = ref.Rms(0.1, 1.1);
  EXPECT_NEAR(full, 0.5 / std::sqrt(2.0), 0.005) << "a mono clip at volume 1 plays at its own level";

  struct Case {
    float volume;
    bool mute;
    double ratio;
  };
  for (Case c : {Case{0.5f, false, 0.5}, Case{0.25f, false, 0.25}, Case{0, false, 0}, Case{2, false, 1},
                 Case{-1, false, 0}, Case{1, true, 0}}) {
    Rig rig(AudioMixer::Mode::Loopback);
    AudioSource& s = rig.Add(&tone, true);
    s.volume = c.volume;
    s.mute = c.mute;
    s.Play();
    rig.Start();
    rig.Run(1.2f);
    const double ratio = rig.Rms(0.1, 1.1) / full;
    EXPECT_NEAR(ratio, c.ratio, 0.005) << "volume " << c.volume << " mute " << c.mute;
    RecordProperty("rms_ratio_volume_" + std::to_string(c.volume) + (c.mute ? "_muted" : ""), std::to_string(ratio));
  }
}

// The user's volume scales the main voice and the one-shots of every source alike, and at 0 the
// output is exactly 0 from the next frame on, even while it changes mid-play.
TEST(AudioMixerLoopback, MasterVolumeScalesEveryVoiceAndZeroIsExactSilence) {
  const AudioClip tone = Sine(440, 0.5f, 1);
  const AudioClip level = Level(0.25f, 3);
  struct Case {
    float master;
    double ratio;
  };
  for (Case c : {Case{1, 1}, Case{0.5f, 0.5}, Case{0.1f, 0.1}, Case{0, 0}, Case{1.5f, 1}, Case{-0.5f, 0}}) {
    SCOPED_TRACE(::testing::Message() << "master " << c.master);
    Rig rig(AudioMixer::Mode::Loopback);
    rig.mixer.SetMasterVolume(c.master);
    rig.Add(&tone, true, "Loop").Play();
    AudioSource& shots = rig.Add(nullptr, false, "Shots");
    rig.Start();
    shots.PlayOneShot(&level, 1);
    rig.Run(1.2f);
    // The loop's sine averages out over whole periods; the one-shot's constant 0.25 stays as the mean.
    double mean = 0;
    for (size_t i = size_t(0.1 * kRate); i < size_t(1.1 * kRate); ++i) mean += rig.rendered[2 * i];
    mean /= kRate;
    EXPECT_NEAR(mean / 0.25, c.ratio, 0.01) << "the one-shot";
    const double sine = std::sqrt(std::max(0.0, rig.Rms(0.1, 1.1) * rig.Rms(0.1, 1.1) - mean * mean));
    EXPECT_NEAR(sine / (0.5 / std::sqrt(2.0)), c.ratio, 0.01) << "the loop";
    if (c.ratio == 0) {
      for (float v : rig.rendered) ASSERT_EQ(v, 0.f) << "not even a residue";
    }
  }
  // Turned down to 0 while playing: silent from the next frame on.
  Rig rig(AudioMixer::Mode::Loopback);
  rig.Add(&tone, true).Play();
  rig.Start();
  rig.Run(0.5f);
  const size_t before = rig.rendered.size();
  rig.mixer.SetMasterVolume(0);
  rig.Run(kFrame);  // the library glides to the new gain within this frame
  const size_t glide = rig.rendered.size();
  rig.Run(0.5f);
  EXPECT_GT(glide, before);
  for (size_t i = glide; i < rig.rendered.size(); ++i) ASSERT_EQ(rig.rendered[i], 0.f) << "sample " << i;
}

// The left channel should carry 0.4 + 0.3 = 0.7 and the right -0.1 + 0.3 = 0.2. Swapped channels,
// a downmix to mono or a halved mono clip would each give a different pair.
TEST(AudioMixerLoopback, StereoClipKeepsItsChannelsAndMonoPlaysOnBoth) {
  std::vector<float> lr;
  for (int i = 0; i < kRate / 2; ++i) lr.insert(lr.end(), {0.4f, -0.1f});
  const AudioClip stereo(kRate, 2, std::move(lr));
  const AudioClip mono = Level(0.3f, 0.5f);
  Rig rig(AudioMixer::Mode::Loopback);
  rig.Add(&stereo, true).Play();
  rig.Add(&mono, true).Play();
  rig.Start();
  rig.Run(0.3f);
  EXPECT_NEAR(rig.At(0.2, 0), 0.7f, 1e-3f);
  EXPECT_NEAR(rig.At(0.2, 1), 0.2f, 1e-3f);
}

// A clip held in 16 bits sounds like its float original, mono on both channels, stereo on its own.
TEST(AudioMixerLoopback, CompactClipPlaysLikeItsFloatOriginal) {
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    std::vector<float> f;
    for (int i = 0; i < kRate / 2; ++i)
      for (int c = 0; c < channels; ++c) f.push_back(c == 0 ? 0.4f * std::sin(0.05f * static_cast<float>(i)) : -0.25f);
    std::vector<int16_t> q(f.size());
    for (size_t i = 0; i < f.size(); ++i) q[i] = AudioClip::ToSample16(f[i]);
    const AudioClip original(kRate, channels, f), compact(kRate, channels, std::move(q));
    ASSERT_TRUE(compact.isCompact());
    ASSERT_FALSE(original.isCompact());
    Rig a(AudioMixer::Mode::Loopback), b(AudioMixer::Mode::Loopback);
    a.Add(&original, true).Play();
    b.Add(&compact, true).Play();
    a.Start();
    b.Start();
    a.Run(0.3f);
    b.Run(0.3f);
    ASSERT_EQ(a.rendered.size(), b.rendered.size());
    ASSERT_GT(a.Rms(0.05, 0.25), 0.1);
    // One 16-bit step apart at most, through the same mixing.
    for (size_t i = 0; i < a.rendered.size(); ++i) ASSERT_NEAR(a.rendered[i], b.rendered[i], 2.f / 32767) << i;
    EXPECT_NEAR(b.At(0.2, 1), channels == 1 ? b.At(0.2, 0) : -0.25f, 1e-3f);
  }
}

TEST(AudioMixerLoopback, PitchChangesHowLongAClipPlays) {
  const AudioClip clip = Level(0.5f, 0.51f);
  struct Case {
    float pitch;
  };
  for (Case c : {Case{1}, Case{2}, Case{0.5f}}) {
    Rig rig(AudioMixer::Mode::Loopback);
    AudioSource& s = rig.Add(&clip);
    s.pitch = c.pitch;
    s.Play();
    rig.Start();
    const double expected = 0.51 / c.pitch;
    int frames = 0;
    while (s.isPlaying() && frames < 600) {
      rig.Run(kFrame);
      ++frames;
    }
    rig.Run(0.1f);
    EXPECT_NEAR(static_cast<double>(rig.SoundingFrames()) / kRate, expected, 0.002) << "pitch " << c.pitch;
    // isPlaying turns false in the frame whose rendering passes the clip's end.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(expected / kFrame))) << "pitch " << c.pitch;
    EXPECT_EQ(s.time(), 0) << "an ended clip rewinds";
  }
}

TEST(AudioMixerLoopback, OneShotsOverlapTheLoopAndEachOther) {
  const AudioClip bed = Level(0.2f, 1);
  const AudioClip ping = Level(0.3f, 0.25f);
  Rig rig(AudioMixer::Mode::Loopback);
  AudioSource& s = rig.Add(&bed, true);
  s.Play();
  rig.Start();
  rig.Run(0.2f);
  s.PlayOneShot(&ping);
  rig.Run(0.1f);
  s.PlayOneShot(&ping, 0.5f);
  EXPECT_EQ(rig.mixer.activeOneShotCount(), 2);
  rig.Run(0.6f);
  // Windows in seconds: the bed alone, + the first one-shot, + both, + the second, the bed again.
  struct Window {
    double t;
    float level;
  };
  for (Window w : {Window{0.1, 0.2f}, Window{0.25, 0.5f}, Window{0.4, 0.65f}, Window{0.5, 0.35f}, Window{0.7, 0.2f},
                   Window{0.85, 0.2f}}) {
    EXPECT_NEAR(rig.At(w.t, 0), w.level, 2e-3f) << "at " << w.t << " s";
    EXPECT_NEAR(rig.At(w.t, 1), w.level, 2e-3f) << "at " << w.t << " s";
  }
  EXPECT_EQ(rig.mixer.activeOneShotCount(), 0);
  EXPECT_TRUE(s.isPlaying());
}

TEST(AudioMixerLoopback, StopSilencesTheLoopAndItsOneShots) {
  const AudioClip bed = Sine(440, 0.5f, 1);
  const AudioClip ping = Level(0.3f, 2);
  Rig rig(AudioMixer::Mode::Loopback);
  AudioSource& s = rig.Add(&bed, true);
  // This source is never told to Play, so its looping clip stays silent and the ping started below
  // is the one thing it sounds.
  AudioSource& other = rig.Add(&bed, true, "Other");
  s.Play();
  rig.Start();
  rig.Run(0.2f);
  s.PlayOneShot(&ping);
  other.PlayOneShot(&ping);
  rig.Run(0.2f);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0);
  // Stop acts before the next frame renders, so from this index on, both channels must hold the
  // ping alone. Any remnant of the sine or of the stopped source's ping would move a sample away
  // from 0.3.
  const size_t before = rig.rendered.size();
  rig.Run(0.2f);
  // What remains is the other source's one-shot, which Stop on this source does not touch.
  for (size_t i = before; i < rig.rendered.size(); ++i) ASSERT_NEAR(rig.rendered[i], 0.3f, 1e-3f) << "sample " << i;
  EXPECT_TRUE(other.isPlaying());
  EXPECT_EQ(rig.mixer.activeOneShotCount(), 1);
}

TEST(AudioMixerLoopback, PlaybackStartsWhereThePositionWasSet) {
  const AudioClip ramp = Ramp(1);
  enum class Order { SetThenPlay, PlayThenSet, SeekWhilePlaying, WrapWhenLooping };
  struct Case {
    Order order;
    float set;
    float expected;
  };
  for (Case c : {Case{Order::SetThenPlay, 0.5f, 0.5f}, Case{Order::PlayThenSet, 0.7f, 0.7f},
                 Case{Order::SeekWhilePlaying, 0.25f, 0.25f}, Case{Order::WrapWhenLooping, 1.6f, 0.6f}}) {
    Rig rig(AudioMixer::Mode::Loopback);
    AudioSource& s = rig.Add(&ramp, c.order == Order::WrapWhenLooping);
    rig.Start();
    if (c.order == Order::SeekWhilePlaying) {
      s.Play();
      rig.Run(0.5f);
    }
    const size_t from = rig.rendered.size() / 2;
    if (c.order == Order::PlayThenSet) s.Play();
    s.SetTime(c.set);
    EXPECT_NEAR(s.time(), c.expected, 1e-6f) << "the position reads back at once";
    if (c.order != Order::PlayThenSet && c.order != Order::SeekWhilePlaying) s.Play();
    rig.Run(kFrame);
    EXPECT_NEAR(s.time(), c.expected + kFrame, 1e-4f) << "case " << static_cast<int>(c.order);
    // The library fades a voice started mid-clip in over its first rendered frame (no click), so
    // the ramp is read in the second: 1200 output frames after the start it holds the set position
    // + 1200 frames.
    rig.Run(kFrame);
    const float sample = rig.rendered.at((from + 1200) * 2);
    EXPECT_NEAR(sample, c.expected + 1200.f / kRate, 2e-3f) << "case " << static_cast<int>(c.order);
  }
}

TEST(AudioMixerLoopback, RendersExactlyTheUnscaledFrameTime) {
  Rig rig(AudioMixer::Mode::Loopback);
  rig.Start();
  rig.engine.time().timeScale = 0.25f;
  // Several of these steps are not a whole number of output frames: 0.0101 s is 484.8 and 1/144 s
  // is 333.3. The mixer has to carry the fraction over, since dropping it would lose about 1.3
  // frames a round, some 25 over the 20 rounds, against a tolerance of 1.
  const float deltas[] = {1.f / 7, 0.013f, 1.f / 60, 0.0101f, 1.f / 144};
  double total = 0;
  for (int round = 0; round < 20; ++round)
    for (float dt : deltas) {
      rig.engine.Frame(dt);
      total += rig.engine.time().unscaledDeltaTime();
      EXPECT_EQ(rig.mixer.lastRendered().size() % 2, 0u);
    }
  EXPECT_NEAR(static_cast<double>(rig.rendered.size() / 2), total * kRate, 1.0);
}

TEST(AudioMixerLoopback, EachClipBecomesOneBufferFreedAfterTheClip) {
  Rig rig(AudioMixer::Mode::Loopback);
  const AudioClip tone = Sine(440, 0.5f, 1);
  const AudioClip copy = tone;  // shares the samples, so shares the buffer
  auto passing = std::make_unique<AudioClip>(Level(0.1f, 0.1f));
  AudioSource& a = rig.Add(&tone, true);
  AudioSource& b = rig.Add(&copy, true, "B");
  AudioSource& c = rig.Add(passing.get(), false, "C");
  a.Play();
  b.Play();
  c.Play();
  rig.Start();
  // The repeated one-shots use a clip that already has a buffer, so the count stays at two: one
  // for tone and its copy, one for passing.
  for (int i = 0; i < 30; ++i) {
    a.PlayOneShot(&tone);
    rig.Run(kFrame);
  }
  EXPECT_EQ(rig.mixer.clipBufferCount(), 2);
  // The source lets go of the clip before it is destroyed, so that no pointer to it dangles. The
  // frame that follows gives the mixer its turn to free the buffer.
  c.clip = nullptr;
  passing.reset();
  rig.Run(kFrame);
  EXPECT_EQ(rig.mixer.clipBufferCount(), 1);
}

TEST(AudioMixerLoopback, TwoEnginesRenderTheirOwnSound) {
  // OpenAL's current context is one per process; each mixer must select its own.
  const AudioClip low = Level(0.2f, 1), high = Level(0.4f, 1);
  Rig a(AudioMixer::Mode::Loopback), b(AudioMixer::Mode::Loopback);
  a.Add(&low, true).Play();
  b.Add(&high, true).Play();
  a.Start();
  b.Start();
  // The engines alternate frame by frame, so the current context has to change hands 23 times; a
  // mixer relying on the one left over would render into the other engine's output.
  for (int i = 0; i < 12; ++i) {
    a.Run(kFrame);
    b.Run(kFrame);
  }
  EXPECT_NEAR(a.At(0.15), 0.2f, 1e-3f);
  EXPECT_NEAR(b.At(0.15), 0.4f, 1e-3f);
}

TEST(AudioMixerLoopback, DeactivationStopsAndPlayOnAwakeRestarts) {
  const AudioClip bed = Level(0.25f, 1);
  Rig rig(AudioMixer::Mode::Loopback);
  AudioSource& s = rig.Add(&bed, true);
  // No Play call appears in this test: both starts come from activation. The output is sound to
  // 0.2 s, silence to 0.4 s and sound again to 0.6 s, and the samples are read in the middle of
  // each stretch.
  s.playOnAwake = true;
  rig.Start();
  rig.Run(0.2f);
  EXPECT_NEAR(rig.At(0.1), 0.25f, 1e-3f);
  s.object().SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  rig.Run(0.2f);
  EXPECT_NEAR(rig.At(0.3), 0, 1e-4f);
  s.object().SetActive(true);
  rig.Run(0.2f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(rig.At(0.5), 0.25f, 1e-3f);
}

// --- the same timeline with and without a device ---

class AudioTimeline : public ::testing::TestWithParam<AudioMixer::Mode> {};

// After 0.4 s the fast source has covered 0.8 s of a 0.51 s clip and has ended, while once stands
// at 0.4. After 0.6 s once has ended too, and the loop has wrapped to 0.09.
TEST_P(AudioTimeline, PositionsFollowTheUnscaledClock) {
  const AudioClip clip = Level(0.5f, 0.51f);
  Rig rig(GetParam());
  AudioSource& once = rig.Add(&clip);
  AudioSource& looped = rig.Add(&clip, true, "Loop");
  AudioSource& fast = rig.Add(&clip, false, "Fast");
  fast.pitch = 2;
  once.Play();
  looped.Play();
  fast.Play();
  rig.Start();
  rig.engine.time().timeScale = 0;  // sound keeps going while the game clock stands
  rig.Run(0.2f);
  EXPECT_NEAR(once.time(), 0.2f, 1e-4f);
  EXPECT_NEAR(fast.time(), 0.4f, 1e-4f);
  rig.Run(0.2f);
  EXPECT_TRUE(once.isPlaying());
  EXPECT_FALSE(fast.isPlaying());
  EXPECT_EQ(fast.time(), 0);
  rig.Run(0.2f);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_TRUE(looped.isPlaying());
  EXPECT_NEAR(looped.time(), 0.6f - 0.51f, 1e-4f);
}

TEST_P(AudioTimeline, PauseHoldsThePositionAndPlayRestarts) {
  const AudioClip clip = Level(0.5f, 2);
  Rig rig(GetParam());
  AudioSource& s = rig.Add(&clip);
  s.Play();
  rig.Start();
  rig.Run(0.5f);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  rig.Run(0.5f);
  EXPECT_NEAR(s.time(), 0.5f, 1e-4f);
  s.UnPause();
  rig.Run(0.25f);
  EXPECT_NEAR(s.time(), 0.75f, 1e-4f);
  s.Play();  // while playing: from the start
  rig.Run(0.25f);
  EXPECT_NEAR(s.time(), 0.25f, 1e-4f);
}

TEST_P(AudioTimeline, OneShotsEndAndTheOldestGivesWayWhenAllVoicesAreBusy) {
  const AudioClip ping = Level(0.01f, 0.3f);
  Rig rig(GetParam());
  AudioSource& s = rig.Add(nullptr);
  rig.Start();
  rig.Run(kFrame);
  EXPECT_FALSE(s.isPlaying());
  // Five more one-shots are asked for than there are voices, within a single frame. The count
  // stays at the limit, and since they start together they are all over by 0.3 s, between the two
  // runs below.
  for (int i = 0; i < AudioMixer::kMaxOneShotVoices + 5; ++i) s.PlayOneShot(&ping);
  EXPECT_EQ(rig.mixer.activeOneShotCount(), AudioMixer::kMaxOneShotVoices);
  EXPECT_TRUE(s.isPlaying()) << "a source sounding only one-shots is playing";
  rig.Run(0.2f);
  EXPECT_TRUE(s.isPlaying());
  rig.Run(0.2f);
  EXPECT_EQ(rig.mixer.activeOneShotCount(), 0);
  EXPECT_FALSE(s.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Modes, AudioTimeline, ::testing::Values(AudioMixer::Mode::Loopback, AudioMixer::Mode::None),
                         [](const auto& info) {
                           return info.param == AudioMixer::Mode::None ? "NoDevice" : "Loopback";
                         });

TEST(AudioMixerNoDevice, EnvironmentSwitchesTheDeviceOffWithOneLogLine) {
  const char* old = std::getenv("LULL_AUDIO");
  const std::string saved = old ? old : "";
  setenv("LULL_AUDIO", "none", 1);
  {
    const AudioClip clip = Level(0.5f, 1);
    Rig rig(AudioMixer::Mode::Device);
    AudioSource& s = rig.Add(&clip);
    s.Play();
    rig.Start();
    rig.Run(0.5f);
    EXPECT_EQ(rig.mixer.mode(), AudioMixer::Mode::None);
    EXPECT_EQ(rig.engine.log().Count("No sound device: LULL_AUDIO=none"), 1);
    EXPECT_EQ(rig.engine.log().lines().size(), 1u);
    EXPECT_TRUE(rig.rendered.empty());
    EXPECT_NEAR(s.time(), 0.5f, 1e-4f);
    EXPECT_FALSE(rig.mixer.SetMode(AudioMixer::Mode::Loopback)) << "the mode is fixed once open";
  }
  if (old) setenv("LULL_AUDIO", saved.c_str(), 1);
  else
    unsetenv("LULL_AUDIO");
}

// Opened on a worker or on the spot, the device output ends the same: here (no sound card, or
// none asked for) one line in the log, mode None, and the clock still running.
TEST(AudioMixerDevice, OpeningInTheBackgroundEndsAsOpeningNow) {
  const char* old = std::getenv("LULL_AUDIO");
  const std::string saved = old ? old : "";
  for (const char* env : {"none", ""}) {
    for (bool background : {false, true}) {
      SCOPED_TRACE(std::string(env) + (background ? " background" : " now"));
      setenv("LULL_AUDIO", env, 1);
      std::vector<std::string> lines;
      AudioMixer::Mode mode{};
      int rate = -1;
      {
        Rig rig(AudioMixer::Mode::Device);
        if (background) {
          rig.mixer.OpenInBackground();
          // Asked for no device, nothing starts; otherwise the mode is fixed from here on.
          if (*env == '\0') {
            EXPECT_FALSE(rig.mixer.SetMode(AudioMixer::Mode::Loopback));
          }
          EXPECT_FALSE(rig.mixer.isOpen());
        }
        rig.mixer.Open();
        rig.mixer.OpenInBackground();  // once open, nothing more
        const AudioClip clip = Level(0.5f, 1);
        AudioSource& s = rig.Add(&clip);
        s.Play();
        rig.Start();
        rig.Run(0.25f);
        EXPECT_NEAR(s.time(), 0.25f, 1e-4f);
        mode = rig.mixer.mode();
        rate = rig.mixer.sampleRate();
        for (const auto& l : rig.engine.log().lines()) lines.push_back(l.line);
      }
      // The same whether opened now or in the background: compared with a fresh opening now.
      Rig now(AudioMixer::Mode::Device);
      now.mixer.Open();
      EXPECT_EQ(mode, now.mixer.mode());
      EXPECT_EQ(rate, now.mixer.sampleRate());
      std::vector<std::string> nowLines;
      for (const auto& l : now.engine.log().lines()) nowLines.push_back(l.line);
      EXPECT_EQ(lines, nowLines);
    }
  }
  // A mixer destroyed while its output is still being opened waits for it.
  {
    Rig rig(AudioMixer::Mode::Device);
    rig.mixer.OpenInBackground();
  }
  if (old) setenv("LULL_AUDIO", saved.c_str(), 1);
  else
    unsetenv("LULL_AUDIO");
}

TEST(AudioClip, ShapesFromTheSynthesizer) {
  struct Case {
    int rate;
    int channels;
    size_t values;
    int frames;
    float length;
  };
  for (Case c : {Case{44100, 1, 44100, 44100, 1.f}, Case{48000, 2, 48001, 24000, 0.5f}, Case{48000, 3, 300, 0, 0},
                 Case{0, 1, 100, 0, 0}}) {
    AudioClip clip(c.rate, c.channels, std::vector<float>(c.values, 0.1f));
    EXPECT_EQ(clip.samples(), c.frames) << c.rate << "/" << c.channels;
    EXPECT_FLOAT_EQ(clip.length(), c.length);
    EXPECT_EQ(clip.pcm().size(), static_cast<size_t>(c.frames * (c.frames ? c.channels : 0)));
    EXPECT_EQ(clip.isValid(), c.frames > 0);
    // The same shape from 16-bit samples, held only as such.
    AudioClip compact(c.rate, c.channels, std::vector<int16_t>(c.values, 3277));
    EXPECT_EQ(compact.samples(), c.frames);
    EXPECT_FLOAT_EQ(compact.length(), c.length);
    EXPECT_EQ(compact.pcm16().size(), clip.pcm().size());
    EXPECT_TRUE(compact.pcm().empty());
    EXPECT_EQ(compact.isCompact(), c.frames > 0);
  }
}

TEST(AudioClip, SixteenBitSamplesRoundAndHoldFullScale) {
  const struct {
    float in;
    int16_t out;
  } cases[] = {{0.f, 0},      {1.f, 32767},    {-1.f, -32767}, {2.5f, 32767}, {-7.f, -32767},
               {0.5f, 16384}, {-0.5f, -16384}, {1e-5f, 0},     {2e-5f, 1},    {std::nanf(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(AudioClip::ToSample16(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace lull
