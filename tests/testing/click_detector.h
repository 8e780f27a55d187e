// The click detector the synthesized sounds are held to, shared by every test that listens to
// rendered sound (a clip, or what the mixer rendered of a whole session).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace lull::testing_sound {

// First differences as the listener hears them: a loop wraps (d[0] is the jump from the last
// sample back to the first), a one-shot starts from and returns to silence (a leading and a
// trailing jump to 0 are included).
inline std::vector<double> Jumps(const std::vector<double>& x, bool loops) {
  std::vector<double> d;
  d.reserve(x.size() + 1);
  d.push_back(x.front() - (loops ? x.back() : 0.0));
  for (size_t i = 1; i < x.size(); ++i) d.push_back(x[i] - x[i - 1]);
  if (!loops) d.push_back(0.0 - x.back());
  return d;
}

// Click detector. For every 10 ms block: its largest |jump| against the RMS jump over the block
// and its two neighbours. Smooth band-limited material (sines, filtered noise) has jumps that
// are themselves a smooth signal whose peak stays within ~5× its RMS (a sine: 1.4×; Gaussian
// noise: under 5× across millions of samples); a step or spike is one jump standing far out of
// its neighbourhood (a step 10× the typical jump scores ~10 here). Blocks whose largest jump is
// under 1e-4 (-80 dBFS) are inaudible and skipped.
constexpr double kClickRatioLimit = 8.0;

inline double WorstClickRatio(const std::vector<double>& x, int sampleRate, bool loops, double* worstAtSeconds) {
  const std::vector<double> d = Jumps(x, loops);
  const size_t block = static_cast<size_t>(sampleRate / 100);
  const size_t blocks = (d.size() + block - 1) / block;
  std::vector<double> energy(blocks);
  std::vector<double> largest(blocks);
  std::vector<size_t> count(blocks);
  for (size_t i = 0; i < d.size(); ++i) {
    energy[i / block] += d[i] * d[i];
    largest[i / block] = std::max(largest[i / block], std::abs(d[i]));
    ++count[i / block];
  }
  double worst = 0.0;
  for (size_t b = 0; b < blocks; ++b) {
    if (largest[b] < 1e-4) continue;
    double e = energy[b];
    size_t n = count[b];
    const bool hasPrev = b > 0 || loops;
    const bool hasNext = b + 1 < blocks || loops;
    if (hasPrev) {
      const size_t prev = b > 0 ? b - 1 : blocks - 1;
      e += energy[prev];
      n += count[prev];
    }
    if (hasNext) {
      const size_t next = b + 1 < blocks ? b + 1 : 0;
      e += energy[next];
      n += count[next];
    }
    const double ratio = largest[b] / std::sqrt(e / static_cast<double>(n));
    if (ratio > worst) {
      worst = ratio;
      if (worstAtSeconds) *worstAtSeconds = static_cast<double>(b * block) / sampleRate;
    }
  }
  return worst;
}

}  // namespace lull::testing_sound
