#include "app/sim_sound_report.h"

#include <algorithm>
#include <cmath>

#include "app/sounds/wav_writer.h"
#include "audio/pace_cues.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene.h"

namespace lull {

using nlohmann::json;

void SimSoundCapture::Attach(Engine& engine) {
  AudioMixer& mixer = engine.System<AudioMixer>();
  mixer.SetSampleRate(rate_);
  mixer.SetRenderSink([this](std::span<const float> s) { samples_.insert(samples_.end(), s.begin(), s.end()); });
}

void SimSoundCapture::AddToReport(Engine& engine, json& report) const {
  // The peak kept as a float: widening is exact and keeps the order, so it is the same value.
  float peak = 0;
  double sum = 0;
  for (float v : samples_) {
    const float a = std::fabs(v);
    peak = peak < a ? a : peak;
    sum += static_cast<double>(v) * v;
  }
  const size_t frames = samples_.size() / AudioMixer::kOutputChannels;
  report["audio"] = {
      {"sample_rate", rate_},
      {"seconds", ReportFloat(static_cast<float>(static_cast<double>(frames) / rate_))},
      {"peak", ReportFloat(peak)},
      {"rms", ReportFloat(static_cast<float>(samples_.empty() ? 0.0 : std::sqrt(sum / samples_.size())))}};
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

bool SimSoundCapture::WriteWav(const std::string& path, std::string* error) const {
  Pcm pcm;
  pcm.sampleRate = rate_;
  pcm.channels = AudioMixer::kOutputChannels;
  pcm.samples = samples_;
  if (pcm.samples.empty()) pcm.samples.assign(2, 0.f);  // a run of no frames still makes a valid file
  return lull::WriteWav(path, pcm, WavFormat::Pcm16, error);
}

}  // namespace lull
