// The sound rows of the settings card: a caption and the volume slider (0-100 %, 0 mutes), laid
// out left to right so it reads the same from 4:3 to 9:21 (the caption takes the width of its
// longest translation, the slider the rest); under it the pace cues as a choice of three, "Pace
// cues: Off / Sound / Sound + vibration", the caption in the same column as the volume's.
// kHeight canvas units in all.
// Surface: SoundSettingsRow::kHeight; BuildSoundSettings(builder, card, top, cues).
#pragma once

namespace lull {

class PaceCues;
class SceneObject;
class SoundSettings;
class UiBuilder;

struct SoundSettingsRow {
  static constexpr float kVolumeHeight = 44;  // canvas units
  static constexpr float kCuesGap = 13;       // the volume slider takes presses from it
  static constexpr float kCuesHeight = 56;    // the cue options, finger-high, room for two lines of a label
  static constexpr float kHeight = kVolumeHeight + kCuesGap + kCuesHeight;
};

// Builds the row `top` units below the card's top edge (inset by the card padding), the
// SoundSettings component that owns the preferences, and binds the controls to it.
SoundSettings& BuildSoundSettings(UiBuilder& b, SceneObject& card, float top, PaceCues& cues);

}  // namespace lull
