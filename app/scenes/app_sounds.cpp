#include "app/scenes/app_sounds.h"

#include <algorithm>
#include <utility>

#include "app/sounds/sound_synth.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/engine.h"

namespace lull {

namespace {

// Synthesizes a clip the first time it is asked for; the engine keeps it as long as it lives.
const AudioClip& Made(std::unique_ptr<AudioClip>& slot, Pcm (*synth)(int), int rate, const char* name) {
  if (!slot) {
    Pcm pcm = synth(rate);
    slot = std::make_unique<AudioClip>(pcm.sampleRate, pcm.channels, std::move(pcm.samples), name);
  }
  return *slot;
}

}  // namespace

// Above 48 kHz buys nothing audible and costs start-up time; below 22.05 kHz the surf dulls. A mixer
// whose output is not open yet reports 0: the clips are then made at 48 kHz.
AppSounds::AppSounds(Engine& engine) {
  const int mixerRate = engine.System<AudioMixer>().sampleRate();
  rate_ = mixerRate > 0 ? std::clamp(mixerRate, 22050, 48000) : 48000;
}

const AudioClip& AppSounds::ambient() { return Made(ambient_, &SynthAmbientLoop, rate_, "ambient"); }
const AudioClip& AppSounds::bell() { return Made(bell_, &SynthBell, rate_, "bell"); }
const AudioClip& AppSounds::ropeStress() { return Made(ropeStress_, &SynthRopeStress, rate_, "rope_stress"); }
const AudioClip& AppSounds::ropeSnap() { return Made(ropeSnap_, &SynthRopeSnap, rate_, "rope_snap"); }
const AudioClip& AppSounds::body() { return Made(body_, &SynthBodySound, rate_, "body"); }

}  // namespace lull
