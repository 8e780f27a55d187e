// The motion-sensor pace tester: judges how the user moves the device itself. The movement is good
// while the mean rotation rate and the mean user acceleration both lie strictly inside their bands;
// `goodness` follows at one unit per second. It is a TouchTester, so everything that follows a pace
// tester can follow it; none of the touch, colour, marker or hint logic runs.
//
// Public surface: text, useRotation, minRotationRate, maxRotationRate, useAcceleration,
// minAcceleration, maxAcceleration (and the TouchTester surface, of which it writes goodMove and
// goodness); FormatGeneral, FormatFixed1, kReadoutCapacity.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "core/float_history.h"
#include "core/touch_tester.h"

namespace lull {

class Text;

class TiltTester : public TouchTester {
  LULL_COMPONENT(TiltTester)
 public:
  // Rates and accelerations are in the units the motion sensor reports (radians per second, g).
  Text* text = nullptr;           // optional, not owned: receives the sensor readout
  bool useRotation = true;        // judge the rotation rate
  float minRotationRate = 0.1f;   // exclusive lower bound of the good mean rotation rate
  float maxRotationRate = 1;      // exclusive upper bound of the good mean rotation rate
  bool useAcceleration = true;    // judge the user acceleration
  float minAcceleration = 0.03f;  // exclusive lower bound of the good mean user acceleration
  float maxAcceleration = 0.15f;  // exclusive upper bound of the good mean user acceleration

  // The longest readout, in bytes: five labels and nine vector components of at most 42 characters
  // each ("-340282346638528859811704183484516925440.0") plus two means.
  static constexpr size_t kReadoutCapacity = 640;

  // Writes `v` in the general number format: the shortest digits that read back as the same float;
  // plain notation from 1E-04 up to 9 integer digits, otherwise d.dddE+XX with at least two
  // exponent digits ("0.1", "0.123456", "123456790", "1E-05", "1E+09", "-0", "NaN", "Infinity").
  // Returns the characters written; stops at the end of `out` (16 always suffice).
  static size_t FormatGeneral(float v, std::span<char> out);
  // Writes `v` with exactly one decimal, the tie between two neighbours going to the even one
  // ("0.2" for 0.25, "-0.0" for -0.04). Returns the characters written; 48 always suffice.
  static size_t FormatFixed1(float v, std::span<char> out);

  void OnStart() override;
  void OnFrame() override;
  void Inspect(Inspector& in) override;

 private:
  void WriteReadout();

  FloatHistory rotHistory{10};                    // lengths of the last rotation-rate vectors
  FloatHistory accHistory{10};                    // lengths of the last user-acceleration vectors
  std::array<char, kReadoutCapacity> readout_{};  // formatted here, then copied into `text`
};

}  // namespace lull
