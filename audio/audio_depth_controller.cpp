/*
 * Each frame maps the followed transform's height to the volume of the AudioSource found in
 * OnStart; with either missing, the volume is left alone.
 */
#include "audio/audio_depth_controller.h"

#include "platform/audio/audio_source.h"
#include "platform/math/mathf.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"

namespace lull {

float AudioDepthController::Volume(float height) const {
  if (minY == maxY) return height <= minY ? 1.f : 0.f;
  // With the default band, height -10.5 gives 9.5 / 19, so volume 0.5.
  return 1 - mathf::Clamp01((height - minY) / (maxY - minY));
}

void AudioDepthController::OnStart() { audioSource = GetComponent<AudioSource>(); }

void AudioDepthController::OnFrame() {
  if (!audioSource || !follow) return;
  audioSource->volume = Volume(follow->position().y);
}

void AudioDepthController::Inspect(Inspector& in) {
  // Shown and set as the followed object's path; the transform is the object's own.
  SceneObject* followed = follow ? &follow->object() : nullptr;
  in.Field("follow", followed);
  // Follow changes only when a write named a different object without error; otherwise the old
  // reference stays.
  if (in.mode() == Inspector::Mode::Write && followed != (follow ? &follow->object() : nullptr) && in.error().empty())
    follow = followed ? &followed->transform() : nullptr;
  in.Field("minY", minY);
  in.Field("maxY", maxY);
}

}  // namespace lull
