// Makes the sound source on the same object louder the deeper a followed scene object sinks: full
// volume at and below minY, silent at and above maxY, linear in between (scene units of height).
//
// Public surface: follow, minY, maxY; Volume(height).
#pragma once

#include "platform/scene/component.h"

namespace lull {

class AudioSource;
class Transform;

class AudioDepthController : public Component {
  LULL_COMPONENT(AudioDepthController)
 public:
  Transform* follow = nullptr;  // not owned: the object whose world height is watched
  float minY = -20;             // world units: at and below this height the volume is 1
  float maxY = -1;              // world units: at and above this height the volume is 0

  // The volume at a world height. With minY equal to maxY the band has no width: 1 at or below
  // that height, 0 above.
  float Volume(float height) const;

  void OnStart() override;
  void OnFrame() override;
  void Inspect(Inspector& in) override;

 private:
  AudioSource* audioSource = nullptr;
};

}  // namespace lull
