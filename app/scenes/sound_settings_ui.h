// The sound row of the settings card: a caption, the volume slider (0-100 %, 0 mutes) and a pill
// that steps the pace cues through off, sound, and sound with vibration. One band of kHeight canvas
// units, laid out left to right so it reads the same from 4:3 to 9:21; the caption and the pill
// take the width of their longest translation and the slider the rest.
// Surface: SoundSettingsRow::kHeight; BuildSoundSettings(builder, card, top, cues).
#pragma once

namespace lull {

class PaceCues;
class SceneObject;
class SoundSettings;
class UiBuilder;

struct SoundSettingsRow {
  static constexpr float kHeight = 56;  // canvas units
};

// Builds the row `top` units below the card's top edge (inset by the card padding), the
// SoundSettings component that owns the preferences, and binds the controls to it.
SoundSettings& BuildSoundSettings(UiBuilder& b, SceneObject& card, float top, PaceCues& cues);

}  // namespace lull
