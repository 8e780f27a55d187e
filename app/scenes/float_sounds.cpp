#include "app/scenes/float_sounds.h"

#include <algorithm>
#include <utility>

#include "app/sounds/sound_synth.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/engine.h"

namespace lull {

namespace {

const AudioClip& Made(std::unique_ptr<AudioClip>& slot, Pcm (*synth)(int), int rate, const char* name) {
  if (!slot) {
    Pcm pcm = synth(rate);
    slot = std::make_unique<AudioClip>(pcm.sampleRate, pcm.channels, std::move(pcm.samples), name);
  }
  return *slot;
}

}  // namespace

// The same rate rule as the program's other sounds, so every clip of a scene shares one rate.
FloatSounds::FloatSounds(Engine& engine) {
  const int mixerRate = engine.System<AudioMixer>().sampleRate();
  rate_ = mixerRate > 0 ? std::clamp(mixerRate, 22050, 48000) : 48000;
}

const AudioClip& FloatSounds::ropeStress() { return Made(ropeStress_, &SynthRopeStress, rate_, "rope_stress"); }
const AudioClip& FloatSounds::ropeSnap() { return Made(ropeSnap_, &SynthRopeSnap, rate_, "rope_snap"); }
const AudioClip& FloatSounds::body() { return Made(body_, &SynthBodySound, rate_, "body"); }

}  // namespace lull
