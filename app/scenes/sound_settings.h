// The sound preferences of the settings card: the volume over every sound (0 mutes) and the pace
// cues (off, sound, sound and vibration). Loaded from the settings store when the component becomes
// active and applied at once, to the mixer's master volume and to the PaceCues component, so a
// restart plays as the user left it; each handler stores its key only when the value changes.
//
// Stored preferences: "volume" (float 0..1; default 1), "paceCues" (int 0 off, 1 sound, 2 sound and
// vibration; default 1). A stored value out of range is clamped. On a device that cannot vibrate
// (the device services' CanVibrate) the choice leaves out "sound and vibration", and a stored "sound
// and vibration" plays and is marked as sound while the stored value stays.
//
// Public surface: volume, paceCues, volumeSlider, paceCuesChoice, cues; OnVolumeChange(percent),
// OnPaceCuesChange(mode), OnPaceCuesNext(); kModeIds, keyVolume, keyPaceCues.
#pragma once

#include <array>

#include "app/string_ids.h"
#include "audio/pace_cues.h"
#include "platform/scene/component.h"

namespace lull {

class SegmentedChoice;
class Slider;

class SoundSettings : public Component {
  LULL_COMPONENT(SoundSettings)
 public:
  static constexpr const char* keyVolume = "volume";
  static constexpr const char* keyPaceCues = "paceCues";
  // The cue choice's option for each mode, in the order of PaceCueMode.
  static constexpr std::array<const char*, 3> kModeIds = {ids::kPaceCuesOff, ids::kPaceCuesSound,
                                                          ids::kPaceCuesVibration};

  float volume = 1;  // 0..1, the mixer's master volume
  PaceCueMode paceCues = PaceCueMode::Sound;
  Slider* volumeSlider = nullptr;             // not owned; 0..100 %
  SegmentedChoice* paceCuesChoice = nullptr;  // not owned; marks the mode in use
  PaceCues* cues = nullptr;                   // not owned; the cues the mode switches

  // Bound to the volume slider: `percent` 0..100.
  void OnVolumeChange(float percent);
  // Bound to code and scenarios: 0 off, 1 sound, 2 sound and vibration.
  void OnPaceCuesChange(int mode);
  // Steps through the offered modes: off → sound → sound and vibration (where the device can) → off.
  void OnPaceCuesNext();

  void OnActivate() override;
  void Inspect(Inspector& in) override;

 private:
  void ApplyVolume();
  void ApplyPaceCues();
};

}  // namespace lull
