// Lets a pace tester play a sound: the source's volume is the tester's goodness, and optionally its
// pitch rises with a too-fast pace and falls with a too-slow one (the tester's paceFactor). Both
// references come from the scene; a TiltTester serves as well as a TouchTester.
//
// Public surface: touchTester, audioSource, adjustPitch, pitchFactor.
#pragma once

#include "platform/scene/component.h"

namespace lull {

class AudioSource;
class TouchTester;

class AudioController : public Component {
  LULL_COMPONENT(AudioController)
 public:
  TouchTester* touchTester = nullptr;  // not owned: the pace tester to follow
  AudioSource* audioSource = nullptr;  // not owned: the source to drive
  bool adjustPitch = false;            // also drive the pitch
  float pitchFactor = 1;               // pitch change per pixel-per-frame of paceFactor

  void OnFrame() override;
  void Inspect(Inspector& in) override;
};

}  // namespace lull
