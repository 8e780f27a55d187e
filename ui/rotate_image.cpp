#include "ui/rotate_image.h"

#include <cmath>

#include "core/touch_tester.h"
#include "platform/math/mathf.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/raw_image.h"

namespace lull {

void RotateImage::OnFrame() {
  if (!image) return;
  const float goodness = touchTester ? touchTester->goodness : 0.f;
  image->SetColor(mathf::Lerp(Color::black(), Color::white(), goodness));
  // Gravity as the gyroscope reports it: straight down the screen (0, −1) leaves the picture upright.
  const Vec3 g = engine().input().gravity;
  const float degrees = std::atan2(g.y, g.x) * 57.29578f + 90;
  image->transform().localRotation = Quat::Euler(0, 0, degrees);
}

void RotateImage::Inspect(Inspector& in) {
  in.Field("image", image);
  in.Field("touchTester", touchTester);
}

}  // namespace lull
