// The program's sounds as clips, synthesized once per engine the first time a scene asks for them
// and kept for the engine's lifetime, so the sources that play them never outlive their clips.
// Surface: AppSounds (ambient(), bell(), ropeStress(), ropeSnap(), body()); reach it with
// engine.System<AppSounds>().
#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/scene/engine_system.h"

namespace lull {

class Engine;

class AppSounds : public EngineSystem {
 public:
  explicit AppSounds(Engine& engine);

  // The breathing pad under the exercise: stereo, 32 s, loops seamlessly.
  const AudioClip& ambient();
  // The soft bell that marks the end of the chosen session length: mono, 4 s.
  const AudioClip& bell();
  // Creaks of a taut rope, mono, 4 s, loops seamlessly; its volume follows the rope stress.
  const AudioClip& ropeStress();
  // A rope parting, mono, 0.5 s one-shot.
  const AudioClip& ropeSnap();
  // The floating body's low hum with bubbles, mono, 8 s, loops seamlessly.
  const AudioClip& body();

  // The rate the clips are made at: the mixer's, held to what the synthesizer accepts.
  int sampleRate() const { return rate_; }

 private:
  int rate_;
  std::unique_ptr<AudioClip> ambient_, bell_, ropeStress_, ropeSnap_, body_;
};

}  // namespace lull
