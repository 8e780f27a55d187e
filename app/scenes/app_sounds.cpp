#include "app/scenes/app_sounds.h"

#include <algorithm>
#include <utility>

#include "app/sounds/sound_synth.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/engine.h"

namespace lull {

namespace {

std::unique_ptr<AudioClip> MakeClip(Pcm pcm, const char* name) {
  return std::make_unique<AudioClip>(pcm.sampleRate, pcm.channels, std::move(pcm.samples), name);
}

}  // namespace

// Above 48 kHz buys nothing audible and costs start-up time; below 22.05 kHz the surf dulls. A mixer
// whose output is not open yet reports 0: the clips are then made at 48 kHz.
AppSounds::AppSounds(Engine& engine) {
  const int mixerRate = engine.System<AudioMixer>().sampleRate();
  rate_ = mixerRate > 0 ? std::clamp(mixerRate, 22050, 48000) : 48000;
}

const AudioClip& AppSounds::ambient() {
  if (!ambient_) ambient_ = MakeClip(SynthAmbientLoop(rate_), "ambient");
  return *ambient_;
}

const AudioClip& AppSounds::bell() {
  if (!bell_) bell_ = MakeClip(SynthBell(rate_), "bell");
  return *bell_;
}

}  // namespace lull
