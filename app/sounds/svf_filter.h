// SvfFilter: a trapezoidal state-variable filter (low, band and high pass from one state), stable
// while its cutoff is swept sample by sample, used to shape noise and resonances.
//   void Set(double cutoffHz, double q, int sampleRate); Output Process(double x); void Reset();
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lull {

class SvfFilter {
 public:
  struct Output {
    double low;
    double band;  // peak gain 1 at the cutoff
    double high;
  };

  void Set(double cutoffHz, double q, int sampleRate) {
    const double nyquistSafe = 0.49 * sampleRate;
    const double fc = std::clamp(cutoffHz, 1.0, nyquistSafe);
    const double g = std::tan(std::numbers::pi * fc / sampleRate);
    k_ = 1.0 / std::max(q, 0.05);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }

  Output Process(double x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, k_ * v1, x - k_ * v1 - v2};
  }

  void Reset() { ic1_ = ic2_ = 0.0; }

 private:
  double k_ = 1.0;
  double a1_ = 1.0;
  double a2_ = 0.0;
  double a3_ = 0.0;
  double ic1_ = 0.0;
  double ic2_ = 0.0;
};

}  // namespace lull
