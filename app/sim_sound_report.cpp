/*
 * Measures the sound a simulated run renders and adds it to the report, with the pace cues and
 * vibrations. Attach installs a sink that updates the running sums and passes each block on to the
 * WAV stream; AddToReport turns the sums into levels after the run. StreamTo belongs before
 * rendering starts and FinishWav after it ends.
 */
#include "app/sim_sound_report.h"

#include <algorithm>
#include <cmath>

#include "audio/pace_cues.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene.h"

namespace lull {

using nlohmann::json;

bool SimSoundCapture::StreamTo(const std::string& path, std::string* error) {
  // The file takes the same rate that Attach gives the mixer, so pitch and length match.
  return wav_.Open(path, rate_, AudioMixer::kOutputChannels, error);
}

void SimSoundCapture::Attach(Engine& engine) {
  AudioMixer& mixer = engine.System<AudioMixer>();
  mixer.SetSampleRate(rate_);
  // The sink captures this, so the capture must neither move nor be destroyed while the mixer can
  // still render.
  mixer.SetRenderSink([this](std::span<const float> s) {
    // The peak kept as a float: widening is exact and keeps the order, so it is the same value.
    for (float v : s) {
      const float a = std::fabs(v);
      peak_ = peak_ < a ? a : peak_;
      // Squares are summed as doubles, since a long float sum would lose small samples.
      sumSquares_ += static_cast<double>(v) * v;
    }
    count_ += s.size();
    wav_.Append(s);
  });
}

void SimSoundCapture::AddToReport(Engine& engine, json& report) const {
  // Samples are interleaved: 96000 of them in two channels are 48000 frames, or one second at 48
  // kHz.
  const uint64_t frames = count_ / AudioMixer::kOutputChannels;
  report["audio"] = {
      {"sample_rate", rate_},
      {"seconds", ReportFloat(static_cast<float>(static_cast<double>(frames) / rate_))},
      {"peak", ReportFloat(peak_)},
      {"rms",
       ReportFloat(static_cast<float>(count_ == 0 ? 0.0 : std::sqrt(sumSquares_ / static_cast<double>(count_))))}};
  json cues = json::array();
  if (Scene* scene = engine.scene()) {
    std::vector<PaceCues*> found;
    scene->FindComponents<PaceCues>(found, true);
    for (const PaceCues* c : found)
      for (const PaceCueEvent& ev : c->events())
        cues.push_back({{"time", ReportFloat(ev.time)},
                        {"cue", ev.side == PaceCueSide::TooFast ? "too_fast" : "too_slow"},
                        {"vibrated", ev.vibrated}});
  }
  report["pace_cues"] = std::move(cues);
  report["vibrations"] = engine.deviceServices().vibrations;
}

bool SimSoundCapture::FinishWav(std::string* error) { return wav_.Finish(error); }

}  // namespace lull
