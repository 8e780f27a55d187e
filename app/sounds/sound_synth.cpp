#include "app/sounds/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <utility>
#include <vector>

#include "app/sounds/control_curve.h"
#include "app/sounds/loop_sine.h"
#include "app/sounds/svf_filter.h"
#include "app/sounds/synth_rng.h"

namespace lull {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Synthesis runs in double; only the finished sound is converted to float.
using Buffer = std::vector<double>;

// Control curves (envelopes, sweeps, filter cutoffs) are evaluated every this many samples.
constexpr int64_t kControlStep = 32;

bool RateSupported(int sampleRate) { return sampleRate >= kMinSynthRate && sampleRate <= kMaxSynthRate; }

int64_t SamplesFor(double seconds, int sampleRate) { return std::llround(seconds * sampleRate); }

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

double Rms(const Buffer& x) {
  double sum = 0.0;
  for (double v : x) sum += v * v;
  return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

// White noise keeps the same spectral density at every sample rate (per-sample variance grows
// with the rate), so a filtered noise layer is equally loud at 44.1 and 48 kHz.
double NoiseScale(int sampleRate) { return std::sqrt(sampleRate / 48000.0); }

// 0 → 1 along a half cosine over `length` samples: onsets without a step or a corner.
double Rise(int64_t i, int64_t length) {
  if (i >= length || length <= 0) return 1.0;
  return 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(length));
}

// 1 → 0 along a half cosine over the last `length` samples of `total`.
double TailFade(int64_t i, int64_t total, int64_t length) {
  const int64_t left = total - 1 - i;
  if (left >= length || length <= 0) return 1.0;
  return 0.5 - 0.5 * std::cos(kPi * static_cast<double>(std::max<int64_t>(left, 0)) / static_cast<double>(length));
}

// Equal-power pan, -1 left .. +1 right.
void PanGains(double pan, double* left, double* right) {
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * 0.25 * kPi;
  *left = std::cos(angle);
  *right = std::sin(angle);
}

// A loop loses its DC by a constant shift, which keeps it periodic.
void RemoveMean(Buffer& x) {
  if (x.empty()) return;
  double sum = 0.0;
  for (double v : x) sum += v;
  const double mean = sum / static_cast<double>(x.size());
  for (double& v : x) v -= mean;
}

// A one-shot loses its DC through a smooth bump that is zero at both ends, so it still starts
// and ends in silence.
void RemoveMeanSmoothly(Buffer& x) {
  const size_t n = x.size();
  if (n < 2) return;
  double sum = 0.0;
  double weight = 0.0;
  std::vector<double> bump(n);
  for (size_t i = 0; i < n; ++i) {
    sum += x[i];
    const double s = std::sin(kPi * static_cast<double>(i) / static_cast<double>(n - 1));
    bump[i] = s * s;
    weight += bump[i];
  }
  const double scale = sum / weight;
  for (size_t i = 0; i < n; ++i) x[i] -= scale * bump[i];
}

// Scales all channels together so the loudest sample sits at `peakDb` and interleaves them.
Pcm Finish(const std::vector<const Buffer*>& channels, int sampleRate, double peakDb) {
  Pcm pcm;
  pcm.sampleRate = sampleRate;
  pcm.channels = static_cast<int>(channels.size());
  double peak = 0.0;
  for (const Buffer* c : channels) {
    for (double v : *c) peak = std::max(peak, std::abs(v));
  }
  const double gain = peak > 0.0 ? DbToGain(peakDb) / peak : 0.0;
  const size_t frames = channels.front()->size();
  pcm.samples.resize(frames * channels.size());
  for (size_t f = 0; f < frames; ++f) {
    for (size_t c = 0; c < channels.size(); ++c) {
      pcm.samples[f * channels.size() + c] = static_cast<float>((*channels[c])[f] * gain);
    }
  }
  return pcm;
}

Pcm Empty(int sampleRate, int channels) {
  Pcm pcm;
  pcm.sampleRate = sampleRate;
  pcm.channels = channels;
  return pcm;
}

// Runs step(n) over the last `prime` samples of a loop and then over the whole loop. Filters
// inside `step` thereby enter sample 0 in the state in which they leave the last sample, so a
// filtered loop is periodic once the filters' memory (milliseconds) is shorter than `prime`.
template <class Step> void RunCyclic(int64_t length, int64_t prime, Step&& step) {
  prime = std::min(prime, length);
  for (int64_t n = length - prime; n < length; ++n) step(n, n == length - prime);
  for (int64_t n = 0; n < length; ++n) step(n, false);
}

// Phase accumulator for gliding tones in one-shots (loops use LoopSine).
class GlideSine {
 public:
  double Next(double hz, int sampleRate) {
    const double out = std::sin(kTwoPi * phase_);
    phase_ += hz / sampleRate;
    phase_ -= std::floor(phase_);
    return out;
  }

 private:
  double phase_ = 0.0;
};

// ---------------------------------------------------------------------------------------------
// Ambient: a D-major add-9 pad, each voice three slowly beating detuned copies spread across the
// stereo field, breathing on its own slow cycle, over band-limited surf whose swells roll from
// left to right. Every partial and every curve makes whole cycles over the 32 s loop.

constexpr double kAmbientSeconds = 32.0;

struct PadVoice {
  double hz;
  double gain;
  int breathCycles;    // amplitude breathing, cycles per loop
  double breathPhase;  // turns
  int brightCycles;    // upper-harmonic swell, cycles per loop
  double brightPhase;
  int64_t detune;  // cycles per loop between the centre copy and the upper one
};

constexpr PadVoice kPadVoices[] = {
    {73.42, 1.00, 1, 0.00, 1, 0.50, 3},   // D2
    {110.00, 0.70, 2, 0.30, 1, 0.10, 4},  // A2
    {146.83, 0.55, 3, 0.55, 2, 0.70, 5},  // D3
    {185.00, 0.38, 2, 0.80, 1, 0.35, 4},  // F#3
    {220.00, 0.42, 1, 0.45, 2, 0.90, 6},  // A3
    {329.63, 0.22, 3, 0.15, 1, 0.60, 7},  // E4
};

struct PadHarmonic {
  int number;
  double gain;
};
constexpr PadHarmonic kPadHarmonics[] = {{1, 1.0}, {2, 0.30}, {3, 0.11}};

// Keeps the pad warm: no partial above this.
constexpr double kPadTopHz = 1400.0;

void AddPad(Buffer& left, Buffer& right, int sampleRate, SynthRng& rng) {
  const int64_t length = static_cast<int64_t>(left.size());
  for (const PadVoice& voice : kPadVoices) {
    const ControlCurve breath(length, kControlStep, [&](double t) {
      return 0.35 + 0.65 * (0.5 + 0.5 * std::sin(kTwoPi * (voice.breathCycles * t + voice.breathPhase)));
    });
    const ControlCurve bright(length, kControlStep, [&](double t) {
      return 0.3 + 0.7 * (0.5 + 0.5 * std::sin(kTwoPi * (voice.brightCycles * t + voice.brightPhase)));
    });
    const int64_t centre = LoopSine::CyclesFor(voice.hz, length, sampleRate);
    // Three copies, unequally detuned up and down so they never line up into a regular pulse;
    // each copy is its fundamental plus upper harmonics that swell with `bright`.
    struct Copy {
      std::vector<LoopSine> fundamental;  // empty or one
      std::vector<LoopSine> upper;
      std::vector<double> upperGain;
      double gain;
      double toLeft;
      double toRight;
    };
    struct CopyPlan {
      int64_t offset;
      double gain;
      double pan;
    };
    const CopyPlan plans[] = {{0, 0.5, 0.0}, {voice.detune, 0.3, -0.45}, {-(voice.detune + 1), 0.3, 0.45}};
    std::vector<Copy> copies;
    for (const CopyPlan& plan : plans) {
      Copy copy;
      copy.gain = voice.gain * plan.gain;
      PanGains(plan.pan, &copy.toLeft, &copy.toRight);
      for (const PadHarmonic& h : kPadHarmonics) {
        const int64_t cycles = (centre + plan.offset) * h.number;
        const double hz = static_cast<double>(cycles) * sampleRate / static_cast<double>(length);
        if (hz > kPadTopHz || hz > 0.45 * sampleRate) continue;
        // The third harmonic only on the centre copy: on the detuned ones it adds little but cost.
        if (h.number > 2 && plan.offset != 0) continue;
        if (h.number == 1) {
          copy.fundamental.emplace_back(length, cycles, rng.Uniform());
        } else {
          copy.upper.emplace_back(length, cycles, rng.Uniform());
          copy.upperGain.push_back(h.gain);
        }
      }
      copies.push_back(std::move(copy));
    }
    // Block by block: each copy is summed into one block, weighted into the two sides, and the
    // voice's breathing is applied to both at the end.
    constexpr int64_t kBlock = 512;
    double breathBlock[kBlock];
    double brightBlock[kBlock];
    double fundamental[kBlock];
    double upper[kBlock];
    double l[kBlock];
    double r[kBlock];
    for (int64_t start = 0; start < length; start += kBlock) {
      const int64_t count = std::min(kBlock, length - start);
      breath.Fill(start, count, breathBlock);
      bright.Fill(start, count, brightBlock);
      std::fill(l, l + count, 0.0);
      std::fill(r, r + count, 0.0);
      for (Copy& copy : copies) {
        std::fill(fundamental, fundamental + count, 0.0);
        std::fill(upper, upper + count, 0.0);
        for (LoopSine& sine : copy.fundamental) sine.Add(fundamental, count, 1.0);
        for (size_t h = 0; h < copy.upper.size(); ++h) copy.upper[h].Add(upper, count, copy.upperGain[h]);
        const double gl = copy.gain * copy.toLeft;
        const double gr = copy.gain * copy.toRight;
        for (int64_t i = 0; i < count; ++i) {
          const double v = fundamental[i] + brightBlock[i] * upper[i];
          l[i] += gl * v;
          r[i] += gr * v;
        }
      }
      for (int64_t i = 0; i < count; ++i) {
        left[static_cast<size_t>(start + i)] += breathBlock[i] * l[i];
        right[static_cast<size_t>(start + i)] += breathBlock[i] * r[i];
      }
    }
  }
}

// A surf swell in 0..1 at loop position t (turns): five irregular waves per loop (their phase is
// bent by a slower cycle), each rising faster than it washes out (the phase is also bent by the
// wave itself), under a one-cycle tide.
double SurfSwell(double t) {
  const double theta = kTwoPi * (5.0 * t + 0.08 * std::sin(kTwoPi * 2.0 * t));
  const double crest = 0.5 + 0.5 * std::sin(theta + 0.7 * std::sin(theta));
  const double tide = 0.75 + 0.25 * std::sin(kTwoPi * (t + 0.2));
  return std::pow(crest, 1.5) * tide;
}

void AddSurf(Buffer& left, Buffer& right, int sampleRate, SynthRng& rng) {
  const int64_t length = static_cast<int64_t>(left.size());
  // The right side hears each swell 0.3 s later than the left, so the waves roll across.
  const double lagTurns = 0.3 / kAmbientSeconds;
  const ControlCurve swellL(length, kControlStep, [](double t) { return SurfSwell(t); });
  const ControlCurve swellR(length, kControlStep, [&](double t) { return SurfSwell(t - lagTurns); });
  const uint64_t seedCommon = rng.NextU64();
  const uint64_t seedL = rng.NextU64();
  const uint64_t seedR = rng.NextU64();
  SvfFilter lowL;
  SvfFilter lowR;
  SvfFilter smoothL;
  SvfFilter smoothR;
  smoothL.Set(1600.0, 0.5, sampleRate);
  smoothR.Set(1600.0, 0.5, sampleRate);
  RunCyclic(length, sampleRate / 2, [&](int64_t n, bool first) {
    const double aL = swellL.At(n);
    const double aR = swellR.At(n);
    if (first || n % kControlStep == 0) {
      // Louder swells open up as they break.
      lowL.Set(170.0 + 950.0 * aL, 0.6, sampleRate);
      lowR.Set(170.0 + 950.0 * aR, 0.6, sampleRate);
    }
    const uint64_t i = static_cast<uint64_t>(n);
    const double common = SynthRng::BipolarAt(seedCommon, i);
    const double inL = 0.75 * common + 0.45 * SynthRng::BipolarAt(seedL, i);
    const double inR = 0.75 * common + 0.45 * SynthRng::BipolarAt(seedR, i);
    const double yL = smoothL.Process(lowL.Process(inL).low).low;
    const double yR = smoothR.Process(lowR.Process(inR).low).low;
    // Between swells the sea keeps a low wash.
    left[static_cast<size_t>(n)] = (0.25 + 0.75 * aL) * yL;
    right[static_cast<size_t>(n)] = (0.25 + 0.75 * aR) * yR;
  });
}

// ---------------------------------------------------------------------------------------------
// Bell: bowl-like inharmonic partials over a low hum, each a doublet whose two halves beat
// slowly (the "wah" of a real bell), struck by a soft felt mallet.

constexpr double kBellSeconds = 4.0;
constexpr double kBellHz = 293.66;  // D4, at home in the ambient's key

struct BellPartial {
  double ratio;  // to kBellHz
  double gain;
  double tau;     // amplitude decay time constant, s
  double beatHz;  // spacing of the doublet
};

constexpr BellPartial kBellPartials[] = {
    {0.50, 0.30, 1.60, 0.35}, {1.00, 1.00, 1.30, 0.90}, {2.76, 0.45, 0.70, 1.60},
    {5.40, 0.18, 0.36, 2.40}, {8.93, 0.07, 0.20, 3.30},
};

// ---------------------------------------------------------------------------------------------
// Rope stress: creak events, each a stick-slip pulse train whose rate rises and falls, through a
// small bank of wood-like resonances; under them fibre friction that follows the creaks and a
// low strain hum. Events that run past the end wrap to the start.

constexpr double kStressSeconds = 4.0;

struct Resonance {
  double hz;
  double q;
  double gain;
};
constexpr Resonance kCreakResonances[] = {{230.0, 7.0, 1.0}, {520.0, 10.0, 0.7}, {1150.0, 8.0, 0.35}};

// ---------------------------------------------------------------------------------------------
// Body: a low hum with a slowly beating copy, moving water and clusters of rising bubbles
// (a bubble rings at its resonance, rising in pitch as it shrinks toward the surface).

constexpr double kBodySeconds = 8.0;

}  // namespace

Pcm SynthAmbientLoop(int sampleRate) {
  if (!RateSupported(sampleRate)) return Empty(sampleRate, 2);
  const size_t length = static_cast<size_t>(SamplesFor(kAmbientSeconds, sampleRate));
  SynthRng rng(0x6C756C6C'616D6231ull);
  Buffer padL(length);
  Buffer padR(length);
  AddPad(padL, padR, sampleRate, rng);
  Buffer surfL(length);
  Buffer surfR(length);
  AddSurf(surfL, surfR, sampleRate, rng);

  // Layers are balanced by loudness: the surf sits 6 dB under the pad.
  const double padRms = std::hypot(Rms(padL), Rms(padR));
  const double surfRms = std::hypot(Rms(surfL), Rms(surfR));
  const double surfGain = 0.5 * padRms / surfRms;
  for (size_t n = 0; n < length; ++n) {
    padL[n] += surfGain * surfL[n];
    padR[n] += surfGain * surfR[n];
  }
  RemoveMean(padL);
  RemoveMean(padR);
  return Finish({&padL, &padR}, sampleRate, -12.0);
}

Pcm SynthBell(int sampleRate) {
  if (!RateSupported(sampleRate)) return Empty(sampleRate, 1);
  const int64_t length = SamplesFor(kBellSeconds, sampleRate);
  Buffer x(static_cast<size_t>(length));
  SynthRng rng(0x6C756C6C'62656C6Cull);
  // Oscillators are periodic over 8 s, which places partials on a 0.125 Hz grid: fine enough
  // for the slowest doublet beat.
  const int64_t grid = 8 * static_cast<int64_t>(sampleRate);
  int index = 0;
  for (const BellPartial& p : kBellPartials) {
    const double hz = kBellHz * p.ratio;
    if (hz + p.beatHz > 0.45 * sampleRate) continue;
    LoopSine lower(grid, LoopSine::CyclesFor(hz - 0.5 * p.beatHz, grid, sampleRate), rng.Uniform());
    LoopSine upper(grid, LoopSine::CyclesFor(hz + 0.5 * p.beatHz, grid, sampleRate), rng.Uniform());
    // A felt mallet: contact of a few milliseconds, longer for the upper partials, which it
    // excites less.
    const int64_t attack = SamplesFor(0.005 + 0.0015 * index, sampleRate);
    const double decay = std::exp(-1.0 / (p.tau * sampleRate));
    double envelope = p.gain;
    for (int64_t n = 0; n < length; ++n) {
      x[static_cast<size_t>(n)] += envelope * Rise(n, attack) * (0.58 * lower.Next() + 0.42 * upper.Next());
      envelope *= decay;
    }
    ++index;
  }
  // The felt's own soft thud: low-passed noise over the first few tens of milliseconds.
  {
    SvfFilter felt;
    felt.Set(900.0, 0.7, sampleRate);
    const uint64_t seed = rng.NextU64();
    const int64_t thudLength = std::min(length, SamplesFor(0.08, sampleRate));
    const int64_t attack = SamplesFor(0.0015, sampleRate);
    const double decay = std::exp(-1.0 / (0.010 * sampleRate));
    double envelope = 0.35 * NoiseScale(sampleRate);
    for (int64_t n = 0; n < thudLength; ++n) {
      const double y = felt.Process(SynthRng::BipolarAt(seed, static_cast<uint64_t>(n))).low;
      x[static_cast<size_t>(n)] += envelope * Rise(n, attack) * y;
      envelope *= decay;
    }
  }
  // The partials are already 20+ dB down at 4 s; the last half second takes them to silence.
  const int64_t fade = SamplesFor(0.5, sampleRate);
  for (int64_t n = 0; n < length; ++n) x[static_cast<size_t>(n)] *= TailFade(n, length, fade);
  RemoveMeanSmoothly(x);
  return Finish({&x}, sampleRate, -1.5);
}

Pcm SynthRopeStress(int sampleRate) {
  if (!RateSupported(sampleRate)) return Empty(sampleRate, 1);
  const int64_t length = SamplesFor(kStressSeconds, sampleRate);
  const size_t size = static_cast<size_t>(length);
  SynthRng rng(0x6C756C6C'726F7065ull);
  Buffer creaks(size);
  Buffer activity(size);  // summed creak envelopes, drives the friction layer

  constexpr int kEvents = 9;
  const int64_t grain = std::max<int64_t>(SamplesFor(0.0012, sampleRate), 2);
  const int64_t tail = SamplesFor(0.1, sampleRate);
  const int64_t tailFade = SamplesFor(0.02, sampleRate);
  for (int e = 0; e < kEvents; ++e) {
    // Each event starts in its own slot of the loop; long events overlap the next slot.
    const int64_t start = static_cast<int64_t>((e + rng.Uniform()) / kEvents * static_cast<double>(length));
    const int64_t duration = SamplesFor(rng.Uniform(0.28, 0.75), sampleRate);
    const double rateLow = rng.Uniform(16.0, 30.0);  // pulses per second
    const double rateHigh = rng.Uniform(40.0, 85.0);
    const double gain = rng.Uniform(0.45, 1.0);
    const double tuning = rng.Uniform(0.85, 1.2);
    SvfFilter pre;
    pre.Set(2500.0, 0.7, sampleRate);
    SvfFilter bank[std::size(kCreakResonances)];
    for (size_t r = 0; r < std::size(kCreakResonances); ++r) {
      bank[r].Set(kCreakResonances[r].hz * tuning, kCreakResonances[r].q, sampleRate);
    }
    // Excitation: Hann grains at each slip of the pulse train; the slip threshold jitters so the
    // train is irregular like real stick-slip.
    const int64_t total = duration + tail;
    Buffer excitation(static_cast<size_t>(total + grain));
    double slip = 0.0;
    double threshold = 1.0;
    for (int64_t i = 0; i < duration; ++i) {
      const double shape = std::sin(kPi * static_cast<double>(i) / static_cast<double>(duration));
      slip += (rateLow + (rateHigh - rateLow) * shape) / sampleRate;
      if (slip >= threshold) {
        slip -= threshold;
        threshold = rng.Uniform(0.85, 1.15);
        const double amplitude = gain * std::pow(shape, 1.5) * rng.Uniform(0.6, 1.4);
        for (int64_t g = 0; g < grain; ++g) {
          const double w = std::sin(kPi * static_cast<double>(g) / static_cast<double>(grain));
          excitation[static_cast<size_t>(i + g)] += amplitude * w * w;
        }
      }
      activity[static_cast<size_t>((start + i) % length)] += gain * std::pow(shape, 1.5);
    }
    for (int64_t i = 0; i < total; ++i) {
      const double x = pre.Process(excitation[static_cast<size_t>(i)]).low;
      double y = 0.0;
      for (size_t r = 0; r < std::size(kCreakResonances); ++r) {
        y += kCreakResonances[r].gain * bank[r].Process(x).band;
      }
      creaks[static_cast<size_t>((start + i) % length)] += y * TailFade(i, total, tailFade);
    }
  }

  // Fibre friction: band-passed noise, loudest while a creak is under way.
  Buffer friction(size);
  {
    SvfFilter band;
    band.Set(1100.0, 0.9, sampleRate);
    SvfFilter soft;
    soft.Set(2200.0, 0.6, sampleRate);
    const uint64_t seed = rng.NextU64();
    RunCyclic(length, sampleRate / 4, [&](int64_t n, bool) {
      const double y = soft.Process(band.Process(SynthRng::BipolarAt(seed, static_cast<uint64_t>(n))).band).low;
      friction[static_cast<size_t>(n)] = y * (0.15 + 0.85 * std::min(activity[static_cast<size_t>(n)], 1.5));
    });
  }

  // Strain hum: the rope's low groan, a 98 Hz tone and its octave with a copy a quarter hertz
  // away, swelling once per loop.
  Buffer hum(size);
  {
    const int64_t base = LoopSine::CyclesFor(98.0, length, sampleRate);
    LoopSine tone(length, base, rng.Uniform());
    LoopSine beat(length, base + 1, rng.Uniform());
    LoopSine octave(length, 2 * base, rng.Uniform());
    const ControlCurve swell(length, kControlStep, [](double t) { return 0.55 + 0.45 * std::sin(kTwoPi * (t + 0.3)); });
    for (int64_t n = 0; n < length; ++n) {
      hum[static_cast<size_t>(n)] = swell.At(n) * (0.6 * tone.Next() + 0.4 * beat.Next() + 0.25 * octave.Next());
    }
  }

  const double creakRms = Rms(creaks);
  const double frictionGain = 0.35 * creakRms / Rms(friction);
  const double humGain = 0.3 * creakRms / Rms(hum);
  for (size_t n = 0; n < size; ++n) creaks[n] += frictionGain * friction[n] + humGain * hum[n];
  // A last gentle low-pass keeps the grit of the fibres but takes the edge off the top.
  Buffer mix(size);
  SvfFilter top;
  top.Set(3200.0, 0.6, sampleRate);
  RunCyclic(length, sampleRate / 4,
            [&](int64_t n, bool) { mix[static_cast<size_t>(n)] = top.Process(creaks[static_cast<size_t>(n)]).low; });
  RemoveMean(mix);
  return Finish({&mix}, sampleRate, -6.0);
}

Pcm SynthRopeSnap(int sampleRate) {
  if (!RateSupported(sampleRate)) return Empty(sampleRate, 1);
  const int64_t length = SamplesFor(0.5, sampleRate);
  Buffer x(static_cast<size_t>(length));
  SynthRng rng(0x6C756C6C'736E6170ull);
  const double noiseScale = NoiseScale(sampleRate);
  const uint64_t crackSeed = rng.NextU64();
  const uint64_t whooshSeed = rng.NextU64();

  GlideSine thwack;
  GlideSine thwackOctave;
  GlideSine twang[3];
  SvfFilter crack;
  crack.Set(2000.0, 0.7, sampleRate);
  SvfFilter whoosh;
  SvfFilter soft;  // over everything: a thwack, not a crack
  soft.Set(3500.0, 0.6, sampleRate);
  const int64_t twangStart = SamplesFor(0.006, sampleRate);
  for (int64_t n = 0; n < length; ++n) {
    const double t = static_cast<double>(n) / sampleRate;
    double y = 0.0;
    // Thwack: a low thump whose pitch drops fast, 170 Hz to 60 Hz.
    const double thumpHz = 60.0 + 110.0 * std::exp(-t / 0.035);
    const double thumpEnv = Rise(n, SamplesFor(0.0015, sampleRate)) * std::exp(-t / 0.055);
    y += thumpEnv * (thwack.Next(thumpHz, sampleRate) + 0.3 * thwackOctave.Next(2.0 * thumpHz, sampleRate));
    // The fibres parting: a very short burst of low-passed noise.
    const double crackEnv = Rise(n, SamplesFor(0.001, sampleRate)) * std::exp(-t / 0.010);
    y += 0.8 * noiseScale * crackEnv * crack.Process(SynthRng::BipolarAt(crackSeed, static_cast<uint64_t>(n))).low;
    // Release: the freed rope's twang, falling from 122 Hz to 92 Hz as its tension goes.
    if (n >= twangStart) {
      const int64_t i = n - twangStart;
      const double tt = static_cast<double>(i) / sampleRate;
      const double hz = 92.0 + 30.0 * std::exp(-tt / 0.08);
      const double env = Rise(i, SamplesFor(0.004, sampleRate)) * std::exp(-tt / 0.14);
      y += 0.55 * env *
           (twang[0].Next(hz, sampleRate) + 0.45 * twang[1].Next(2.0 * hz, sampleRate) +
            0.2 * twang[2].Next(3.0 * hz, sampleRate));
    }
    // And the air it moves: band-passed noise sweeping down from 1.4 kHz.
    whoosh.Set(300.0 + 1100.0 * std::exp(-t / 0.09), 1.0, sampleRate);
    const double whooshEnv = Rise(n, SamplesFor(0.015, sampleRate)) * std::exp(-t / 0.11);
    y += 0.5 * noiseScale * whooshEnv * whoosh.Process(SynthRng::BipolarAt(whooshSeed, static_cast<uint64_t>(n))).band;
    x[static_cast<size_t>(n)] = soft.Process(y).low * TailFade(n, length, SamplesFor(0.06, sampleRate));
  }
  RemoveMeanSmoothly(x);
  return Finish({&x}, sampleRate, -3.0);
}

Pcm SynthBodySound(int sampleRate) {
  if (!RateSupported(sampleRate)) return Empty(sampleRate, 1);
  const int64_t length = SamplesFor(kBodySeconds, sampleRate);
  const size_t size = static_cast<size_t>(length);
  SynthRng rng(0x6C756C6C'626F6479ull);

  // Hum: A2 with its octave and twelfth, a copy 0.25 Hz higher for a slow beat, and A1 below.
  Buffer hum(size);
  {
    const int64_t base = LoopSine::CyclesFor(110.0, length, sampleRate);
    LoopSine sub(length, base / 2, rng.Uniform());
    LoopSine tone(length, base, rng.Uniform());
    LoopSine beat(length, base + 2, rng.Uniform());
    LoopSine octave(length, 2 * base, rng.Uniform());
    LoopSine twelfth(length, 3 * base + 2, rng.Uniform());
    const ControlCurve swell(length, kControlStep, [](double t) { return 0.7 + 0.3 * std::sin(kTwoPi * (t + 0.1)); });
    for (int64_t n = 0; n < length; ++n) {
      hum[static_cast<size_t>(n)] = swell.At(n) * (0.4 * sub.Next() + 0.6 * tone.Next() + 0.4 * beat.Next() +
                                                   0.3 * octave.Next() + 0.1 * twelfth.Next());
    }
  }

  // Water: low-passed noise whose cutoff and level slosh on a few slow cycles.
  Buffer water(size);
  {
    const ControlCurve cutoff(length, kControlStep, [](double t) {
      return 300.0 + 250.0 * (0.5 + 0.5 * std::sin(kTwoPi * (3.0 * t + 0.13 * std::sin(kTwoPi * 2.0 * t))));
    });
    const ControlCurve level(length, kControlStep, [](double t) {
      const double s = 0.5 + 0.5 * std::sin(kTwoPi * (2.0 * t + 0.4));
      return 0.35 + 0.65 * s * s;
    });
    SvfFilter low;
    SvfFilter smooth;
    smooth.Set(900.0, 0.5, sampleRate);
    const uint64_t seed = rng.NextU64();
    RunCyclic(length, sampleRate / 4, [&](int64_t n, bool first) {
      if (first || n % kControlStep == 0) low.Set(cutoff.At(n), 0.7, sampleRate);
      const double y = smooth.Process(low.Process(SynthRng::BipolarAt(seed, static_cast<uint64_t>(n))).low).low;
      water[static_cast<size_t>(n)] = level.At(n) * y;
    });
  }

  // Bubbles in small clusters. A bubble of resonance f0 is damped at d = 0.043 f0 + 0.0014 f0^1.5
  // per second and rises in pitch by 10% of d per second: bigger bubbles ring longer and lower.
  Buffer bubbles(size);
  constexpr int kClusters = 16;
  const int64_t attack = SamplesFor(0.0025, sampleRate);
  for (int c = 0; c < kClusters; ++c) {
    // One cluster somewhere in each of kClusters equal slots, so the loop has no long dry gap.
    int64_t at = static_cast<int64_t>((c + rng.Uniform()) / kClusters * static_cast<double>(length));
    const int count = 1 + static_cast<int>(rng.Uniform() * 3.0);
    for (int b = 0; b < count; ++b) {
      const double f0 = 380.0 * std::pow(2.0, rng.Uniform(0.0, 1.5));
      const double damping = 0.043 * f0 + 0.0014 * std::pow(f0, 1.5);
      const double rise = 0.1 * damping;
      const double gain = rng.Uniform(0.35, 1.0) * std::sqrt(380.0 / f0);
      const int64_t duration = SamplesFor(5.0 / damping, sampleRate);
      GlideSine sine;
      for (int64_t i = 0; i < duration; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double env = gain * Rise(i, attack) * std::exp(-damping * t) * TailFade(i, duration, duration / 5);
        bubbles[static_cast<size_t>((at + i) % length)] += env * sine.Next(f0 * (1.0 + rise * t), sampleRate);
      }
      at += SamplesFor(rng.Uniform(0.05, 0.12), sampleRate);
    }
  }

  const double humRms = Rms(hum);
  const double waterGain = 0.35 * humRms / Rms(water);
  // Bubbles are sparse; their level is set against the hum's, not by their own average.
  const double bubbleGain = 2.5 * humRms;
  for (size_t n = 0; n < size; ++n) hum[n] += waterGain * water[n] + bubbleGain * bubbles[n];
  RemoveMean(hum);
  return Finish({&hum}, sampleRate, -6.0);
}

namespace {

// A pace cue: notes of a few partials, each note a soft half-cosine onset and an exponential ring,
// the whole cue faded to silence over its last stretch.
struct CueNote {
  double startSeconds;
  double hz;
  double gain;
};

struct CueShape {
  double seconds;
  double attackSeconds;    // onset of every note
  double tauSeconds;       // ring time constant of the fundamental; partial k rings tau / k
  double tailSeconds;      // final fade
  const double* partials;  // gains of partials 1, 2, 3, ...
  int partialCount;
};

Pcm SynthCue(int sampleRate, const CueShape& shape, std::initializer_list<CueNote> notes, uint64_t seed) {
  if (!RateSupported(sampleRate)) return Empty(sampleRate, 1);
  const int64_t length = SamplesFor(shape.seconds, sampleRate);
  Buffer x(static_cast<size_t>(length));
  SynthRng rng(seed);
  const int64_t attack = SamplesFor(shape.attackSeconds, sampleRate);
  for (const CueNote& note : notes) {
    const int64_t start = SamplesFor(note.startSeconds, sampleRate);
    for (int k = 1; k <= shape.partialCount; ++k) {
      const double hz = note.hz * k;
      if (hz > 0.45 * sampleRate) continue;
      const double decay = std::exp(-static_cast<double>(k) / (shape.tauSeconds * sampleRate));
      // A random starting phase per partial keeps the onset soft (no partials adding up at once).
      double phase = rng.Uniform();
      const double step = hz / sampleRate;
      double envelope = note.gain * shape.partials[k - 1];
      for (int64_t n = start; n < length; ++n) {
        const int64_t i = n - start;
        x[static_cast<size_t>(n)] += envelope * Rise(i, attack) * std::sin(kTwoPi * phase);
        phase += step;
        phase -= std::floor(phase);
        envelope *= decay;
      }
    }
  }
  const int64_t tail = SamplesFor(shape.tailSeconds, sampleRate);
  for (int64_t n = 0; n < length; ++n) x[static_cast<size_t>(n)] *= TailFade(n, length, tail);
  RemoveMeanSmoothly(x);
  return Finish({&x}, sampleRate, -6.0);
}

// Glass-like: a strong fundamental, a faint octave and twelfth.
constexpr double kFastPartials[] = {1.0, 0.16, 0.05};
// Warm and low, but audible on small speakers through its upper partials.
constexpr double kSlowPartials[] = {1.0, 0.55, 0.3, 0.14, 0.06};

}  // namespace

Pcm SynthCueFast(int sampleRate) {
  const CueShape shape{1.2, 0.012, 0.32, 0.3, kFastPartials, static_cast<int>(std::size(kFastPartials))};
  return SynthCue(sampleRate, shape, {{0.0, 880.0, 0.8}, {0.14, 1174.66, 1.0}}, 0x6C756C6C'66617374ull);
}

Pcm SynthCueSlow(int sampleRate) {
  const CueShape shape{1.6, 0.07, 0.5, 0.4, kSlowPartials, static_cast<int>(std::size(kSlowPartials))};
  return SynthCue(sampleRate, shape, {{0.0, 220.0, 0.85}, {0.22, 146.83, 1.0}}, 0x6C756C6C'736C6F77ull);
}

}  // namespace lull
