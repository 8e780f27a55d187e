#include "audio/audio_controller.h"

#include "core/touch_tester.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/inspector.h"

namespace lull {

void AudioController::OnFrame() {
  if (!touchTester || !audioSource) return;
  audioSource->volume = touchTester->goodness;
  // paceFactor is 0 while the tester tracks a point, which leaves the pitch at 1.
  if (adjustPitch) audioSource->pitch = 1 + pitchFactor * touchTester->paceFactor;
}

void AudioController::Inspect(Inspector& in) {
  in.Field("touchTester", touchTester);
  in.Field("audioSource", audioSource);
  in.Field("adjustPitch", adjustPitch);
  in.Field("pitchFactor", pitchFactor);
}

}  // namespace lull
