// What `lull sim` reports of the sound: running sums over everything the loopback output renders
// (its level, in memory that stays flat however long the run), streamed to the optional WAV file
// as it comes, and the pace cues the run gave. These are sections added
// to the simulator's report, each present on every run of the program:
//   "audio":     {"sample_rate": n, "seconds": s, "peak": p, "rms": r}  (both channels, linear 0..1)
//   "pace_cues": [{"time": s, "cue": "too_fast" | "too_slow", "vibrated": bool}, ...]
//   "vibrations": n  (every vibration the device was asked for)
// Surface: SimSoundCapture (StreamTo, Attach, AddToReport, FinishWav).
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/wav_stream.h"

namespace lull {

class Engine;

class SimSoundCapture {
 public:
  // Before the run: the rendered sound also goes to this 16-bit stereo WAV file. False, with
  // `error` set, when the file cannot be created.
  bool StreamTo(const std::string& path, std::string* error);
  // Makes the engine's mixer render at 48 kHz into this capture; before the output opens.
  void Attach(Engine& engine);
  void AddToReport(Engine& engine, nlohmann::json& report) const;
  // After the run: completes the WAV file. False, with `error` set, when it could not be written
  // (the file is then removed, as it is when the capture goes without finishing).
  bool FinishWav(std::string* error);

 private:
  int rate_ = 48000;
  // Over every rendered sample (interleaved stereo), in the order rendered.
  uint64_t count_ = 0;
  float peak_ = 0;
  double sumSquares_ = 0;
  WavStream wav_;
};

}  // namespace lull
