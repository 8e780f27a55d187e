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
  kSoundRow,  // caption and volume slider, then the pace cues' caption and its three options
  // New controls are rows here, built in BuildSettingsCard; the card grows with them and the
  // column below it moves down.
  kCardRowCount
};
inline constexpr std::array<Band, kCardRowCount> kCardRows{{
    {12, 40},                        // kDifficultyRow
    {2, 44},                         // kDifficultySlider
    {6, 40},                         // kDurationRow
    {2, 44},                         // kDurationSlider
    {4, 64},                         // kDurationInfo: two lines of the longest translation
    {2, 2},                          // kRule
    {6, 56},                         // kInstructionsRow
    {2, 2},                          // kSoundRule
    {2, SoundSettingsRow::kHeight},  // kSoundRow
}};
inline constexpr float kCardBottomPadding = 8;  // the cue options take presses from it and below
inline constexpr float kCardHeight = HeightOf(kCardRows) + kCardBottomPadding;

// ---- the menu page, from the top of the screen
enum MenuBand : size_t {
  kTitle,  // built kTitleParallax lower, see BuildMenuPage
  kHowTo,
  kLastResult,    // over the empty middle, where the field rests (ExerciseTuning::kRestingField)
  kIntro,         // the invitation, where a press still begins the session
  kSettings,      // the settings card
  kStatsCaption,  // the caption above the arrow
  kMenuBandCount
};
inline constexpr std::array<Band, kMenuBandCount> kMenuColumn{{
    {44, 110},          // kTitle
    {4, 114},           // kHowTo: three lines of the longest translation
    {24, 100},          // kLastResult
    {0, 86},            // kIntro: two lines
    {22, kCardHeight},  // kSettings: below the band where a press still begins the session
    {2, 32},            // kStatsCaption
}};

}  // namespace lull::exercise
