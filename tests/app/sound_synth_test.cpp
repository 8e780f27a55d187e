// The synthesized sounds, checked the way an ear would notice faults: too loud, offset, clicks,
// a loop that bumps at its seam, a bell that does not ring out, a render that is not repeatable.
// Every render is also written as a WAV under the build tree (or $LULL_SOUNDS_OUT) for listening.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "app/sounds/sound_set.h"
#include "app/sounds/sound_synth.h"
#include "app/sounds/svf_filter.h"
#include "app/sounds/wav_writer.h"
#include "tests/testing/click_detector.h"
#include "tests/testing/tone.h"

namespace lull {
namespace {

using testing_sound::kClickRatioLimit;
using testing_sound::WorstClickRatio;

constexpr int kRate = 48000;

std::filesystem::path OutputFolder() {
  const char* env = std::getenv("LULL_SOUNDS_OUT");
  std::filesystem::path folder = env && *env ? std::filesystem::path(env) : std::filesystem::current_path() / "sounds";
  std::filesystem::create_directories(folder);
  return folder;
}

double Db(double ratio) { return 20.0 * std::log10(std::max(ratio, 1e-30)); }

std::vector<double> Channel(const Pcm& pcm, int c) {
  const size_t frames = pcm.samples.size() / static_cast<size_t>(pcm.channels);
  std::vector<double> x(frames);
  for (size_t i = 0; i < frames; ++i)
    x[i] = pcm.samples[i * static_cast<size_t>(pcm.channels) + static_cast<size_t>(c)];
  return x;
}

double Rms(const std::vector<double>& x, size_t from, size_t to) {
  return testing::Rms(std::span<const double>(x), from, to);
}

// The seam of a loop: the jump from its last sample to its first, and the largest ordinary jump
// within 20 ms on either side of it.
struct Seam {
  double jump = 0.0;
  double neighbours = 0.0;
};

Seam MeasureSeam(const std::vector<double>& x, int sampleRate) {
  Seam seam;
  seam.jump = std::abs(x.front() - x.back());
  const size_t w = static_cast<size_t>(sampleRate / 50);
  for (size_t i = 1; i < w; ++i) {
    seam.neighbours =
        std::max({seam.neighbours, std::abs(x[i] - x[i - 1]), std::abs(x[x.size() - i] - x[x.size() - i - 1])});
  }
  return seam;
}

// Share of the energy above 6 kHz (24 dB/octave high-pass), in dB: harshness, hiss and any
// aliasing land there. A loop's filters are primed on its last second so the start is not a
// false transient.
double HighBandDb(const std::vector<double>& x, int sampleRate, bool loops) {
  SvfFilter a;
  SvfFilter b;
  a.Set(6000.0, 0.707, sampleRate);
  b.Set(6000.0, 0.707, sampleRate);
  if (loops) {
    for (size_t i = x.size() - std::min<size_t>(x.size(), static_cast<size_t>(sampleRate)); i < x.size(); ++i) {
      b.Process(a.Process(x[i]).high);
    }
  }
  double high = 0.0;
  double all = 0.0;
  for (double v : x) {
    const double h = b.Process(a.Process(v).high).high;
    high += h * h;
    all += v * v;
  }
  return 10.0 * std::log10(std::max(high, 1e-30) / all);
}

struct Expectation {
  const char* name;
  bool loops;
  int channels;
  double minSeconds;
  double maxSeconds;
  double maxPeakDb;      // never above -1 dBFS; the ambient stays well under the rest
  double maxHighBandDb;  // soft sounds keep the top octaves nearly empty
};

// The sounds as the app uses them: the ambient and the body sound loop with fades, the stress
// texture loops under a volume that follows rope stress, the bell and the snap are one-shots.
const Expectation kExpectations[] = {
    {"ambient", true, 2, 30.0, 60.0, -9.0, -45.0},   {"bell", false, 1, 3.5, 4.5, -1.0, -45.0},
    {"rope_stress", true, 1, 2.0, 8.0, -1.0, -35.0}, {"rope_snap", false, 1, 0.3, 0.7, -1.0, -35.0},
    {"body", true, 1, 2.0, 12.0, -1.0, -45.0},       {"cue_fast", false, 1, 0.8, 1.5, -5.0, -45.0},
    {"cue_slow", false, 1, 1.0, 2.0, -5.0, -45.0},
};

void PrintTo(const Expectation& e, std::ostream* os) { *os << e.name; }

const SoundRecipe& RecipeNamed(const std::string& name) {
  for (const SoundRecipe& r : SoundRecipes()) {
    if (name == r.name) return r;
  }
  ADD_FAILURE() << "no recipe named " << name;
  return SoundRecipes().front();
}

TEST(SoundRecipesTest, CatalogueListsEverySoundWithItsLooping) {
  ASSERT_EQ(SoundRecipes().size(), std::size(kExpectations));
  for (size_t i = 0; i < std::size(kExpectations); ++i) {
    EXPECT_STREQ(SoundRecipes()[i].name, kExpectations[i].name);
    EXPECT_EQ(SoundRecipes()[i].loops, kExpectations[i].loops) << kExpectations[i].name;
  }
}

// A small reader for what WriteWav produced: the canonical 44-byte header and the samples.
// A WAV file as libsndfile reads it back: the header it parsed (its log names every field it
// read and each one it found inconsistent) and the samples, 16-bit codes scaled by the writer's
// 1/32767 and floats as stored.
struct WavFile {
  int format = 0;  // the major format and the encoding, SF_FORMAT_WAV | SF_FORMAT_PCM_16 or _FLOAT
  int channels = 0;
  int sampleRate = 0;
  std::string header;
  std::vector<float> samples;
};

bool ReadWav(const std::filesystem::path& path, WavFile* out) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return false;
  char log[4096] = {};
  sf_command(f, SFC_GET_LOG_INFO, log, sizeof log);
  out->format = info.format;
  out->channels = info.channels;
  out->sampleRate = info.samplerate;
  out->header = log;
  const auto count = static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels);
  out->samples.assign(count, 0.0f);
  sf_count_t read = 0;
  if ((info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16) {
    std::vector<short> codes(count);
    read = sf_read_short(f, codes.data(), static_cast<sf_count_t>(count));
    for (size_t i = 0; i < count; ++i) out->samples[i] = static_cast<float>(codes[i]) / 32767.0f;
  } else {
    read = sf_read_float(f, out->samples.data(), static_cast<sf_count_t>(count));
  }
  sf_close(f);
  return read == static_cast<sf_count_t>(count);
}

class SoundSynthTest : public ::testing::TestWithParam<Expectation> {};

TEST_P(SoundSynthTest, RendersCleanRepeatableSound) {
  const Expectation& want = GetParam();
  const SoundRecipe& recipe = RecipeNamed(want.name);
  const Pcm pcm = recipe.synth(kRate);

  ASSERT_EQ(pcm.sampleRate, kRate);
  ASSERT_EQ(pcm.channels, want.channels);
  ASSERT_FALSE(pcm.samples.empty());
  ASSERT_EQ(pcm.samples.size() % static_cast<size_t>(pcm.channels), 0u);
  const double seconds = static_cast<double>(pcm.samples.size() / static_cast<size_t>(pcm.channels)) / kRate;
  EXPECT_GE(seconds, want.minSeconds);
  EXPECT_LE(seconds, want.maxSeconds);

  double peak = 0.0;
  for (float s : pcm.samples) {
    ASSERT_TRUE(std::isfinite(s));
    peak = std::max(peak, static_cast<double>(std::abs(s)));
  }
  EXPECT_LE(Db(peak), want.maxPeakDb);
  // Normalized, not merely quiet: within 15 dB of its ceiling.
  EXPECT_GE(Db(peak), want.maxPeakDb - 15.0);

  for (int c = 0; c < pcm.channels; ++c) {
    SCOPED_TRACE(::testing::Message() << want.name << " channel " << c);
    const std::vector<double> x = Channel(pcm, c);
    double sum = 0.0;
    for (double v : x) sum += v;
    EXPECT_LT(std::abs(sum / static_cast<double>(x.size())), 1e-3) << "DC offset";

    double at = 0.0;
    const double clickRatio = WorstClickRatio(x, kRate, want.loops, &at);
    EXPECT_LT(clickRatio, kClickRatioLimit) << "click near " << at << " s";

    if (want.loops) {
      const Seam seam = MeasureSeam(x, kRate);
      EXPECT_LE(seam.jump, 1.25 * seam.neighbours) << "seam jump " << seam.jump << " vs " << seam.neighbours;
    } else {
      // A one-shot starts from and ends in silence, whatever the source does before and after.
      EXPECT_LT(std::abs(x.front()), 1e-4);
      EXPECT_LT(std::abs(x.back()), 1e-4);
    }
    EXPECT_LE(HighBandDb(x, kRate, want.loops), want.maxHighBandDb);
  }

  // Deterministic: a second render is bit-identical.
  const Pcm again = recipe.synth(kRate);
  ASSERT_EQ(again.samples.size(), pcm.samples.size());
  EXPECT_EQ(std::memcmp(again.samples.data(), pcm.samples.data(), pcm.samples.size() * sizeof(float)), 0);

  // And it survives the trip through a 16-bit WAV file.
  const std::filesystem::path path = OutputFolder() / (std::string(want.name) + ".wav");
  std::string error;
  ASSERT_TRUE(WriteWav(path, pcm, WavFormat::Pcm16, &error)) << error;
  WavFile wav;
  ASSERT_TRUE(ReadWav(path, &wav)) << path;
  EXPECT_EQ(wav.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(wav.channels, pcm.channels);
  EXPECT_EQ(wav.sampleRate, kRate);
  ASSERT_EQ(wav.samples.size(), pcm.samples.size());
  double worstError = 0.0;
  for (size_t i = 0; i < pcm.samples.size(); ++i) {
    worstError = std::max(worstError, static_cast<double>(std::abs(wav.samples[i] - pcm.samples[i])));
  }
  EXPECT_LE(worstError, 0.5 / 32767.0 + 1e-7);
}

INSTANTIATE_TEST_SUITE_P(AllSounds, SoundSynthTest, ::testing::ValuesIn(kExpectations),
                         [](const ::testing::TestParamInfo<Expectation>& info) {
                           return std::string(info.param.name);
                         });

// The loops stay seamless and keep their length at other rates, where the loop length in
// samples is no longer a multiple of the synthesizer's internal block sizes.
TEST(SoundSynthRatesTest, LoopsJoinAndKeepTheirLengthAtOtherRates) {
  for (const Expectation& want : kExpectations) {
    if (!want.loops) continue;
    const Pcm reference = RecipeNamed(want.name).synth(kRate);
    const double referenceSeconds =
        static_cast<double>(reference.samples.size() / static_cast<size_t>(reference.channels)) / kRate;
    for (int rate : {44100, 22050, 11025}) {
      SCOPED_TRACE(::testing::Message() << want.name << " at " << rate << " Hz");
      const Pcm pcm = RecipeNamed(want.name).synth(rate);
      ASSERT_EQ(pcm.sampleRate, rate);
      const double seconds = static_cast<double>(pcm.samples.size() / static_cast<size_t>(pcm.channels)) / rate;
      EXPECT_NEAR(seconds, referenceSeconds, 1.0 / rate);
      for (int c = 0; c < pcm.channels; ++c) {
        const std::vector<double> x = Channel(pcm, c);
        const Seam seam = MeasureSeam(x, rate);
        EXPECT_LE(seam.jump, 1.25 * seam.neighbours) << "channel " << c;
        EXPECT_LT(WorstClickRatio(x, rate, true, nullptr), kClickRatioLimit) << "channel " << c;
      }
    }
  }
}

TEST(SoundSynthRatesTest, UnsupportedRatesGiveNoSamples) {
  for (int rate : {0, -48000, kMinSynthRate - 1, kMaxSynthRate + 1}) {
    for (const SoundRecipe& recipe : SoundRecipes()) {
      const Pcm pcm = recipe.synth(rate);
      EXPECT_TRUE(pcm.samples.empty()) << recipe.name << " at " << rate;
      EXPECT_GT(pcm.channels, 0) << recipe.name;
    }
  }
}

// The detector and the seam check must be able to fail: a faint step hidden in the body loop
// and a loop cut 10 ms short are both caught, while the intact loop passes.
TEST(SoundCheckTest, DetectorsCatchAnInjectedClickAndABrokenSeam) {
  const std::vector<double> body = Channel(SynthBodySound(kRate), 0);
  ASSERT_LT(WorstClickRatio(body, kRate, true, nullptr), kClickRatioLimit);

  std::vector<double> stepped = body;
  const size_t at = body.size() / 3;
  for (size_t i = at; i < stepped.size(); ++i) stepped[i] += 0.03;  // -30 dBFS, a faint tick
  double found = 0.0;
  EXPECT_GE(WorstClickRatio(stepped, kRate, true, &found), kClickRatioLimit);
  EXPECT_NEAR(found, static_cast<double>(at) / kRate, 0.011);

  std::vector<double> cut(body.begin(), body.end() - kRate / 100);
  const Seam seam = MeasureSeam(cut, kRate);
  EXPECT_GT(seam.jump, 1.25 * seam.neighbours);
}

TEST(SoundSynthBellTest, StrikesSoftlyAndRingsOut) {
  const std::vector<double> x = Channel(SynthBell(kRate), 0);
  const size_t ms = kRate / 1000;
  const size_t half = kRate / 2;
  // Rings out: the last half second is over 20 dB below the first.
  EXPECT_LT(Db(Rms(x, x.size() - half, x.size()) / Rms(x, 0, half)), -20.0);
  // Decays throughout: every half second is quieter than the one a second earlier (the beating
  // doublets make neighbouring half seconds uneven).
  for (size_t from = half * 2; from + half <= x.size(); from += half) {
    EXPECT_LT(Rms(x, from, from + half), Rms(x, from - 2 * half, from - half)) << "at " << from / kRate << " s";
  }
  // A felt mallet, not a click: the first millisecond is still rising toward the body of the tone.
  EXPECT_LT(Rms(x, 0, ms), 0.25 * Rms(x, 5 * ms, 15 * ms));
  // Higher partials die first, so the tone mellows: brightness (RMS first difference over RMS,
  // ~2πf/rate for a pure tone) falls from the strike to the tail.
  auto brightness = [&](size_t from, size_t to) {
    double d = 0.0;
    for (size_t i = from + 1; i < to; ++i) d += (x[i] - x[i - 1]) * (x[i] - x[i - 1]);
    return std::sqrt(d / static_cast<double>(to - from - 1)) / Rms(x, from, to);
  };
  EXPECT_GT(brightness(20 * ms, 300 * ms), 1.5 * brightness(2 * kRate, 2 * kRate + half));
}

TEST(SoundSynthAmbientTest, StereoIsWideButCentred) {
  const Pcm pcm = SynthAmbientLoop(kRate);
  const std::vector<double> l = Channel(pcm, 0);
  const std::vector<double> r = Channel(pcm, 1);
  double lr = 0.0;
  double ll = 0.0;
  double rr = 0.0;
  for (size_t i = 0; i < l.size(); ++i) {
    lr += l[i] * r[i];
    ll += l[i] * l[i];
    rr += r[i] * r[i];
  }
  const double correlation = lr / std::sqrt(ll * rr);
  // Two sides of one scene: related, but not the same signal twice.
  EXPECT_GT(correlation, 0.3);
  EXPECT_LT(correlation, 0.97);
  // The image moves gently: second by second the balance shifts, but never more than 4 dB
  // (a phantom image a small way off centre), so the scene never drifts to one ear.
  double lowest = 1e9;
  double highest = -1e9;
  for (size_t from = 0; from + kRate <= l.size(); from += kRate) {
    const double balance = Db(Rms(l, from, from + kRate) / Rms(r, from, from + kRate));
    lowest = std::min(lowest, balance);
    highest = std::max(highest, balance);
  }
  EXPECT_GT(lowest, -4.0);
  EXPECT_LT(highest, 4.0);
  EXPECT_GT(highest - lowest, 0.2);
}

TEST(WavWriterTest, EncodesHeaderAndSamples) {
  Pcm pcm;
  pcm.sampleRate = 22050;
  pcm.channels = 2;
  pcm.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f, -1.5f, std::numeric_limits<float>::quiet_NaN()};
  struct Case {
    WavFormat format;
    int encoding;
    int bits;
    std::vector<float> expected;
  };
  const Case cases[] = {
      // 16-bit: clamped to full scale, NaN written as silence.
      {WavFormat::Pcm16,
       SF_FORMAT_PCM_16,
       16,
       {0.0f, 16384 / 32767.0f, -16384 / 32767.0f, 1.0f, -1.0f, 1.0f, -1.0f, 0.0f}},
      {WavFormat::Float32, SF_FORMAT_FLOAT, 32, pcm.samples},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::vector<uint8_t> bytes = EncodeWav(pcm, c.format, &error);
    ASSERT_EQ(bytes.size(), 44u + pcm.samples.size() * c.bits / 8) << error;
    const std::filesystem::path path = OutputFolder() / ("encoded_" + std::to_string(c.bits) + ".wav");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    WavFile wav;
    ASSERT_TRUE(ReadWav(path, &wav)) << path;
    SCOPED_TRACE(wav.header);
    EXPECT_EQ(wav.format, SF_FORMAT_WAV | c.encoding);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, 22050);
    // The header's derived fields and its chunk sizes as libsndfile logs them (a size that
    // disagrees with the file's length is logged with "(should be …)" after it).
    for (const std::string& line :
         {"RIFF : " + std::to_string(bytes.size() - 8) + "\n", "data : " + std::to_string(bytes.size() - 44) + "\n",
          "Block Align   : " + std::to_string(2 * c.bits / 8) + "\n",
          "Bit Width     : " + std::to_string(c.bits) + "\n",
          "Bytes/sec     : " + std::to_string(22050 * 2 * c.bits / 8) + "\n"}) {
      EXPECT_NE(wav.header.find(line), std::string::npos) << line;
    }
    ASSERT_EQ(wav.samples.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      if (std::isnan(c.expected[i])) {
        EXPECT_TRUE(std::isnan(wav.samples[i])) << i;
      } else {
        EXPECT_FLOAT_EQ(wav.samples[i], c.expected[i]) << i;
      }
    }
  }
}

TEST(WavWriterTest, RefusesMalformedPcmAndUnwritablePaths) {
  struct Case {
    const char* what;
    Pcm pcm;
  };
  const Case cases[] = {
      {"no channels", {48000, 0, {0.0f}}},
      {"partial frame", {48000, 2, {0.0f, 0.1f, 0.2f}}},
      {"no rate", {0, 1, {0.0f}}},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_TRUE(EncodeWav(c.pcm, WavFormat::Pcm16, &error).empty()) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  const Pcm ok{48000, 1, {0.0f, 0.25f}};
  EXPECT_FALSE(WriteWav(OutputFolder() / "no_such_folder" / "x.wav", ok, WavFormat::Pcm16, &error));
  EXPECT_FALSE(error.empty());
}

TEST(SoundSetTest, RendersEveryRecipeIntoTheFolder) {
  const std::filesystem::path folder = OutputFolder() / "set_8k";
  std::filesystem::remove_all(folder);
  std::string error;
  ASSERT_TRUE(RenderSoundSet(folder, kMinSynthRate, WavFormat::Float32, &error)) << error;
  for (const SoundRecipe& recipe : SoundRecipes()) {
    WavFile wav;
    ASSERT_TRUE(ReadWav(folder / (std::string(recipe.name) + ".wav"), &wav)) << recipe.name;
    const Pcm pcm = recipe.synth(kMinSynthRate);
    EXPECT_EQ(wav.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT) << recipe.name;
    EXPECT_EQ(wav.channels, pcm.channels) << recipe.name;
    EXPECT_EQ(wav.sampleRate, kMinSynthRate) << recipe.name;
    EXPECT_EQ(wav.samples, pcm.samples) << recipe.name;
  }
  EXPECT_FALSE(RenderSoundSet(folder, 0, WavFormat::Pcm16, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace lull
