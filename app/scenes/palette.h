// The visual design of lull's screens in one place: the night-blue ground, the warm keys of the blob
// gradient, text colours, type sizes and spacing. Lengths and type sizes are canvas units (the
// canvas is 1136 units high on every screen); colours are linear RGBA 0..1.
// Surface: namespace lull::palette (colours, kType*, kMargin, kRowGap, blob gradient keys).
#pragma once

#include "platform/math/math_types.h"

namespace lull::palette {

// --- Ground -----------------------------------------------------------------------------------
// The main camera clears to this; everything else is drawn over it.
inline constexpr Color kNight{0.030f, 0.043f, 0.105f, 1};
// Cards and panels: a lighter night blue, translucent so the blob glows through.
inline constexpr Color kCard{0.075f, 0.095f, 0.205f, 0.78f};
// The soft darkening behind the menu texts (top and bottom of the menu page).
inline constexpr Color kShade{0.020f, 0.028f, 0.075f, 0.3f};
// Hairlines and slider tracks.
inline constexpr Color kLine{0.36f, 0.40f, 0.62f, 0.55f};

// --- Text -------------------------------------------------------------------------------------
inline constexpr Color kMoon{0.965f, 0.945f, 0.915f, 1};  // primary text: warm white
inline constexpr Color kMist{0.690f, 0.720f, 0.860f, 1};  // secondary text
// Captions, small print: the dimmest text that still reads at 4.5:1 on a card with the field
// glowing through it.
inline constexpr Color kDim{0.600f, 0.630f, 0.780f, 1};
// Hint text over a bright blob (UIFlow's textDark): a deep plum that reads on peach and rose.
inline constexpr Color kInk{0.180f, 0.135f, 0.270f, 1};

// --- Warm accents (also the blob gradient keys) ----------------------------------------------
// Deep enough that the warm-white texts keep a contrast of about 3:1 (WCAG, large text) once the
// grown field lies under them, and below a luminance of 0.7 (BT.601), so the screen flow keeps the
// hint bright: the hint is drawn over the night-blue ground as often as over the field.
inline constexpr Color kPeach{0.820f, 0.440f, 0.370f, 1};
inline constexpr Color kRose{0.800f, 0.380f, 0.540f, 1};
inline constexpr Color kLavender{0.540f, 0.460f, 0.840f, 1};
inline constexpr Color kApricot{0.800f, 0.470f, 0.290f, 1};
// The peach of values and confirmations in text: lighter than the field's key, for 4.5:1 on a card.
inline constexpr Color kPeachText{0.960f, 0.640f, 0.540f, 1};
// Behind texts that lie over the colour field (the last result): a soft dusk that keeps the glow.
inline constexpr Color kBackdrop{0.020f, 0.028f, 0.075f, 0.62f};
// Slider fill, toggle check, buttons.
inline constexpr Color kAccent = kRose;
// The accent deepened under a label of primary text (a chosen option): 6.7:1 with kMoon, enough
// for the thin strokes of small type.
inline constexpr Color kChosen{0.540f, 0.210f, 0.370f, 1};
inline constexpr Color kButton{0.300f, 0.260f, 0.520f, 0.85f};
// The one button that destroys something (clearing all data): a muted red, the warm-white label
// keeping about 4.5:1 on it.
inline constexpr Color kDanger{0.560f, 0.170f, 0.220f, 0.92f};
// Text that says something went wrong (a failed sign-up, an address that is not one yet): a soft
// red that reads on the night blue.
inline constexpr Color kFailText{0.960f, 0.520f, 0.500f, 1};

// --- Type sizes (em size, canvas units) -------------------------------------------------------
inline constexpr int kTypeTitle = 44;    // the page titles (two lines fit where one does not)
inline constexpr int kTypeHeading = 34;  // section headings, the hint while exercising
inline constexpr int kTypeBody = 27;     // running text, buttons, statistics
inline constexpr int kTypeRow = 24;      // captions and values in the settings card
inline constexpr int kTypeSmall = 22;    // explanations, small print
inline constexpr int kTypeValue = 40;    // the last result, overlay figures
inline constexpr int kTypeGuide = 32;    // guided instructions

// --- Spacing (canvas units) -------------------------------------------------------------------
inline constexpr float kMargin = 36;       // left and right edge of every column
inline constexpr float kCardMargin = 24;   // left and right edge of the settings card
inline constexpr float kCardPadding = 20;  // inside a card
inline constexpr float kRowGap = 14;       // between stacked rows

}  // namespace lull::palette
