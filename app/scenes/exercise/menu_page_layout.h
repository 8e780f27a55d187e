// Where everything on the menu page sits: the page's column from its top, and the rows of the
// settings card inside it (canvas units, see column_layout.h). One line per element: moving one
// is one edit, and the elements below it follow. The arrow below the column is the screen flow's
// to place (UIFlow::kArrowRestY).
#pragma once

#include <array>

#include "app/scenes/exercise/column_layout.h"
#include "app/scenes/more_settings_ui.h"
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
  kMoreRule,
  kMoreRow,  // "More settings" and a chevron, the whole band one button: opens the sheet of the rest
  // The card is as tall as the menu's column allows (see the arrow's static_assert in
  // menu_page.cpp): a new setting is a row of the "More settings" sheet (more_settings.cpp).
  kCardRowCount
};
inline constexpr std::array<Band, kCardRowCount> kCardRows{{
    {5, 35},                         // kDifficultyRow: a line of row type, CJK glyphs the tallest
    {2, 44},                         // kDifficultySlider
    {4, 35},                         // kDurationRow
    {2, 44},                         // kDurationSlider
    {2, 64},                         // kDurationInfo: two lines of the longest translation
    {2, 2},                          // kRule
    {4, 46},                         // kInstructionsRow
    {2, 2},                          // kSoundRule
    {2, SoundSettingsRow::kHeight},  // kSoundRow
    {2, 2},                          // kMoreRule
    {0, MoreSettingsRow::kHeight},   // kMoreRow: reaches the card's rounded bottom edge
}};
inline constexpr float kCardBottomPadding = 0;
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
    {24, 32},           // kStatsCaption: a line of small type, below the More row's presses
}};

}  // namespace lull::exercise
