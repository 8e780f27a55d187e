// Which pace cue modes the settings offer on this device, and which one plays: a device without a
// vibration motor (the device services' CanVibrate) offers off and sound only, and a stored "sound
// and vibration" plays as sound there while the stored choice stays, so it comes back on a device
// that can vibrate (a settings file carried over, a controller plugged in).
//
// Public surface: OffersPaceCueMode, PlayedPaceCueMode, NextPaceCueMode.
#pragma once

#include "audio/pace_cues.h"

namespace lull {

// `mode` is one the control may show and the user may pick.
bool OffersPaceCueMode(PaceCueMode mode, bool canVibrate);
// What a stored `mode` does on this device.
PaceCueMode PlayedPaceCueMode(PaceCueMode stored, bool canVibrate);
// The offered mode after `current` in the order off → sound → sound and vibration → off.
PaceCueMode NextPaceCueMode(PaceCueMode current, bool canVibrate);

}  // namespace lull
