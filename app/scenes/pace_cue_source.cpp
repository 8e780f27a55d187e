#include "app/scenes/pace_cue_source.h"

#include "app/scenes/app_sounds.h"
#include "audio/pace_cues.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace lull {

PaceCues& AddPaceCues(Scene& scene, SceneObject& soundRoot) {
  AppSounds& sounds = scene.engine().System<AppSounds>();
  SceneObject& o = scene.CreateObject("Pace Cues", &soundRoot);
  // The clips peak at -6 dBFS; at 0.6 the cues sit level with the ambient bed at its fullest, heard
  // clearly without standing out of it.
  auto& source = o.AddComponent<AudioSource>();
  source.volume = 0.6f;
  // Its main voice never plays (the cues are one-shots); holding a clip makes the mixer upload that
  // one when the source becomes active rather than in the frame of the first cue.
  source.clip = &sounds.cueSlow();
  auto& cues = o.AddComponent<PaceCues>();
  cues.fastClip = &sounds.cueFast();
  cues.slowClip = &sounds.cueSlow();
  cues.cueVolume = 1;
  return cues;
}

}  // namespace lull
