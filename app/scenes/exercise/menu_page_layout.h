// Where everything on the menu page sits: the page's column from its top, and the rows of the
// settings card inside it (canvas units, see column_layout.h). One line per element: moving one
// is one edit, and the elements below it follow. The arrow below the column is the screen flow's
// to place (UIFlow::kArrowRestY).
#pragma once

#include <array>

#include "app/scenes/exercise/column_layout.h"
#include "app/scenes/sound_settings_ui.h"

namespace lull::exercise {

// ---- the settings card, from its top edge
enum CardRow : size_t {
  kDifficultyRow,  // caption and the difficulty's name
  kDifficultySlider,
  kDurationRow,  // caption and the session length
  kDurationSlider,
  kDurationInfo,  // the two explanations of the length share this place
  kRule,
  kInstructionsRow,  // caption and switch
  kSoundRule,
  kSoundRow,  // caption, volume slider and the pace-cue pill
  kLanguageRule,
  kLanguageRow,  // caption and the pill naming the language
  // New controls are rows here, built in BuildSettingsCard; the card grows with them and the
  // column below it moves down.
  kCardRowCount
};
inline constexpr std::array<Band, kCardRowCount> kCardRows{{
    {18, 40},                        // kDifficultyRow
    {2, 44},                         // kDifficultySlider
    {10, 40},                        // kDurationRow
    {2, 44},                         // kDurationSlider
    {4, 66},                         // kDurationInfo
    {6, 2},                          // kRule
    {8, 64},                         // kInstructionsRow
    {4, 2},                          // kSoundRule
    {2, SoundSettingsRow::kHeight},  // kSoundRow
    {4, 2},                          // kLanguageRule
    {2, 46},                         // kLanguageRow
}};
inline constexpr float kCardBottomPadding = 18;
inline constexpr float kCardHeight = HeightOf(kCardRows) + kCardBottomPadding;

// ---- the menu page, from the top of the screen
enum MenuBand : size_t {
  kTitle,  // built kTitleParallax lower, see BuildMenuPage
  kHowTo,
  kLastResult,     // over the empty middle, where the field rests (ExerciseTuning::kRestingField)
  kIntro,          // the invitation, where a press still begins the session
  kDurationSmall,  // the chosen length under it
  kSettings,       // the settings card
  kStatsCaption,   // the caption above the arrow
  kMenuBandCount
};
inline constexpr std::array<Band, kMenuBandCount> kMenuColumn{{
    {44, 110},          // kTitle
    {4, 114},           // kHowTo
    {24, 100},          // kLastResult
    {0, 86},            // kIntro
    {0, 34},            // kDurationSmall
    {12, kCardHeight},  // kSettings
    {6, 32},            // kStatsCaption
}};

}  // namespace lull::exercise
