// The float scene's own sounds as clips: the rope's creak, its snap and the body's hum, each
// synthesized once per engine the first time the scene asks for it and kept for the engine's
// lifetime, so the sources that play them never outlive their clips. (The ambient loop is the
// program's, from AppSounds.)
// Surface: FloatSounds (ropeStress(), ropeSnap(), body(), sampleRate()); reach it with
// engine.System<FloatSounds>().
#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/scene/engine_system.h"

namespace lull {

class Engine;

class FloatSounds : public EngineSystem {
 public:
  explicit FloatSounds(Engine& engine);

  // Creaks of a taut rope, mono, 4 s, loops seamlessly; its volume follows the rope stress.
  const AudioClip& ropeStress();
  // A rope parting, mono, 0.5 s one-shot.
  const AudioClip& ropeSnap();
  // The body's low hum with bubbles, mono, 8 s, loops seamlessly.
  const AudioClip& body();

  // The rate the clips are made at: the mixer's, held to 22.05-48 kHz (48 kHz before it opens).
  int sampleRate() const { return rate_; }

 private:
  int rate_;
  std::unique_ptr<AudioClip> ropeStress_, ropeSnap_, body_;
};

}  // namespace lull
