// What `lull sim` reports of the sound: a capture of everything the loopback output renders (kept
// for the optional WAV file), its level, and the pace cues the run gave. These are sections added
// to the simulator's report, each present on every run of the program:
//   "audio":     {"sample_rate": n, "seconds": s, "peak": p, "rms": r}  (both channels, linear 0..1)
//   "pace_cues": [{"time": s, "cue": "too_fast" | "too_slow", "vibrated": bool}, ...]
//   "vibrations": n  (every vibration the device was asked for)
// Surface: SimSoundCapture (Attach, AddToReport, WriteWav).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lull {

class Engine;

class SimSoundCapture {
 public:
  // Makes the engine's mixer render at 48 kHz into this capture; before the output opens.
  void Attach(Engine& engine);
  void AddToReport(Engine& engine, nlohmann::json& report) const;
  // 16-bit stereo at the rendered rate. False, with `error` set, when the file cannot be written.
  bool WriteWav(const std::string& path, std::string* error) const;

 private:
  int rate_ = 48000;
  std::vector<float> samples_;  // interleaved stereo
};

}  // namespace lull
