/*
 * Decides which modes are offered, played and stepped to, all by the one rule in
 * OffersPaceCueMode.
 */
#include "app/scenes/pace_cue_choice.h"

namespace lull {

bool OffersPaceCueMode(PaceCueMode mode, bool canVibrate) {
  return mode != PaceCueMode::SoundAndVibration || canVibrate;
}

PaceCueMode PlayedPaceCueMode(PaceCueMode stored, bool canVibrate) {
  return OffersPaceCueMode(stored, canVibrate) ? stored : PaceCueMode::Sound;
}

PaceCueMode NextPaceCueMode(PaceCueMode current, bool canVibrate) {
  PaceCueMode m = PlayedPaceCueMode(current, canVibrate);
  // Without vibration, Sound steps past the refused mode and wraps to off.
  do m = static_cast<PaceCueMode>((static_cast<int>(m) + 1) % 3);
  while (!OffersPaceCueMode(m, canVibrate));
  return m;
}

}  // namespace lull
