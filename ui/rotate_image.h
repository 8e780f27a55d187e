// Turns a picture with the device's tilt and brightens it as the pace improves: its rotation about
// the screen normal follows the gravity vector, its colour runs from black to white with a pace
// tester's goodness.
// Surface: fields image, touchTester.
#pragma once

#include "platform/scene/component.h"

namespace lull {

class RawImage;
class TouchTester;

class RotateImage : public Component {
  LULL_COMPONENT(RotateImage)
 public:
  RawImage* image = nullptr;
  TouchTester* touchTester = nullptr;

  void OnFrame() override;
  void Inspect(Inspector& in) override;
};

}  // namespace lull
