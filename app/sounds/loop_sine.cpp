/*
 * Generates a sine by rotating a unit phasor one sample at a time, and recomputes its phase from
 * an integer position so rounding cannot build up. Fill and Add share one block generator that
 * splits the request into chunks, each starting from a fresh phase. They advance the same position
 * as Next, so the calls can be mixed freely.
 */
#include "app/sounds/loop_sine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lull {

// Cycles are reduced into 0..period-1, as whole turns per sample change nothing: -3 over a period
// of 8 becomes 5.
LoopSine::LoopSine(int64_t periodSamples, int64_t cycles, double phaseTurns)
    : period_(periodSamples > 0 ? periodSamples : 1),
      cycles_(((cycles % period_) + period_) % period_),
      phaseTurns_(phaseTurns) {
  const double step = 2.0 * std::numbers::pi * static_cast<double>(cycles_) / static_cast<double>(period_);
  stepRe_ = std::cos(step);
  stepIm_ = std::sin(step);
  step4Re_ = std::cos(4.0 * step);
  step4Im_ = std::sin(4.0 * step);
}

template <bool kAdd> void LoopSine::Generate(double* out, int64_t count, double gain) {
  while (count > 0) {
    // Each chunk starts from the exact phase and stops before the next resync point or the wrap.
    Resync();
    // At position 500 of a 520-sample period, a request for 1000 gives chunks of 12, then 8, then
    // wraps.
    const int64_t chunk = std::min({count, kResyncMask + 1 - (n_ & kResyncMask), period_ - n_});
    double zr[4];
    double zi[4];
    zr[0] = re_;
    zi[0] = im_;
    for (int j = 1; j < 4; ++j) {
      zr[j] = zr[j - 1] * stepRe_ - zi[j - 1] * stepIm_;
      zi[j] = zr[j - 1] * stepIm_ + zi[j - 1] * stepRe_;
    }
    int64_t i = 0;
    // Lane j holds samples j, j + 4, j + 8 and so on.
    for (; i + 4 <= chunk; i += 4) {
      for (int j = 0; j < 4; ++j) {
        if constexpr (kAdd) {
          out[i + j] += gain * zi[j];
        } else {
          out[i + j] = zi[j];
        }
        const double r = zr[j] * step4Re_ - zi[j] * step4Im_;
        zi[j] = zr[j] * step4Im_ + zi[j] * step4Re_;
        zr[j] = r;
      }
    }
    // The lanes already point at the next samples, and at most three remain.
    for (int j = 0; i < chunk; ++i, ++j) {
      if constexpr (kAdd) {
        out[i] += gain * zi[j];
      } else {
        out[i] = zi[j];
      }
    }
    out += chunk;
    count -= chunk;
    n_ += chunk;
    if (n_ == period_) n_ = 0;
  }
  // The phasor still holds the last chunk's start, so Next must resync first.
  stale_ = true;
}

void LoopSine::Fill(double* out, int64_t count) { Generate<false>(out, count, 1.0); }

void LoopSine::Add(double* out, int64_t count, double gain) { Generate<true>(out, count, gain); }

void LoopSine::Resync() {
  // cycles_ < period_ and n_ < period_, so the product stays far inside int64 for any period a
  // sound uses (minutes at 192 kHz).
  const int64_t m = (cycles_ * n_) % period_;
  const double turns = static_cast<double>(m) / static_cast<double>(period_) + phaseTurns_;
  const double angle = 2.0 * std::numbers::pi * turns;
  re_ = std::cos(angle);
  im_ = std::sin(angle);
  stale_ = false;
}

int64_t LoopSine::CyclesFor(double hz, int64_t periodSamples, int sampleRate) {
  // 73.42 Hz over 1536000 samples at 48 kHz is 2349.44 cycles, rounded to 2349.
  const double cycles = std::round(hz * static_cast<double>(periodSamples) / static_cast<double>(sampleRate));
  return cycles < 1.0 ? 1 : static_cast<int64_t>(cycles);
}

}  // namespace lull
