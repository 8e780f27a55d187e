// LoopSine: a sine oscillator that makes a whole number of cycles over a fixed period of samples,
// so a loop built from such oscillators joins its end to its start without any step.
//   LoopSine(int64_t periodSamples, int64_t cycles, double phaseTurns); double Next();
//   void Fill(double* out, int64_t count); void Add(double* out, int64_t count, double gain);
//   static int64_t CyclesFor(double hz, int64_t periodSamples, int sampleRate);
#pragma once

#include <cstdint>

namespace lull {

class LoopSine {
 public:
  // `cycles` whole cycles per `periodSamples`; `phaseTurns` is the start phase in turns (1 = 2π).
  LoopSine(int64_t periodSamples, int64_t cycles, double phaseTurns = 0.0);

  // sin of the current phase, then advances one sample.
  double Next() {
    if ((n_ & kResyncMask) == 0 || stale_) Resync();
    const double out = im_;
    const double re = re_ * stepRe_ - im_ * stepIm_;
    im_ = re_ * stepIm_ + im_ * stepRe_;
    re_ = re;
    if (++n_ == period_) n_ = 0;
    return out;
  }

  // The next `count` samples, as `count` calls of Next() would give them (to rounding), computed
  // as four interleaved phasors so the work does not wait on one long multiply chain.
  void Fill(double* out, int64_t count);
  // Like Fill, but adds gain × the samples onto `out`.
  void Add(double* out, int64_t count, double gain);

  // The whole number of cycles per period nearest to `hz` (at least 1).
  static int64_t CyclesFor(double hz, int64_t periodSamples, int sampleRate);

 private:
  // The rotating phasor drifts by rounding; every 512 samples (and at each wrap) the phase is
  // recomputed exactly from the integer position, which keeps the loop seam exact.
  static constexpr int64_t kResyncMask = 511;
  void Resync();
  template <bool kAdd> void Generate(double* out, int64_t count, double gain);

  int64_t period_;
  int64_t cycles_;
  double phaseTurns_;
  int64_t n_ = 0;
  double re_ = 1.0;
  double im_ = 0.0;
  double stepRe_;
  double stepIm_;
  double step4Re_;  // four samples' rotation, for Fill's lanes
  double step4Im_;
  bool stale_ = false;  // re_/im_ no longer match n_ (after Fill)
};

}  // namespace lull
