// What the float and rhythm scenes build alike, on top of UiBuilder and the palette: the canvas, the
// string table, the font switch for the languages that ask for the alternate face, and a button
// anchored at the bottom of the screen. Lengths are canvas units (the screen is 1136 units high).
//
// Public surface: namespace floatrhythm — kNightLift, kBodyColor, AddCanvas, AddLocalization,
// FollowAlternateFont, BottomButton, MenuButton.
#pragma once

#include <vector>

#include "platform/math/math_types.h"

namespace lull {

class BackToMenu;
class Button;
class LocalizationManager;
class Scene;
class SceneObject;
class Text;
class UiBuilder;

namespace floatrhythm {

// The night blue lifted: the rhythm scene's background at its best pace.
inline constexpr Color kNightLift{0.110f, 0.165f, 0.330f, 1};
// The floating body: a warm apricot that glows against the night blue.
inline constexpr Color kBodyColor{0.960f, 0.660f, 0.450f, 1};

// The root canvas object "Canvas".
SceneObject& AddCanvas(Scene& scene);
// The string table, on the object "Services".
LocalizationManager& AddLocalization(Scene& scene);

// After every load, clean or not, whose file sets "id_use_alternate_font" (Japanese and both
// Chinese files), the texts switch to that language's own face, keeping their sizes (the localizer's
// own switch would raise every CJK text to its fixed large size, and these scenes lay out their
// texts at their own sizes); after any other load they show the main face.
void FollowAlternateFont(LocalizationManager& localization, std::vector<Text*> texts);

// UiBuilder's rounded button, `size` big, centred horizontally with its bottom edge `bottom` above
// the parent's bottom edge.
Button& BottomButton(UiBuilder& ui, const char* name, SceneObject& parent, const char* key, float bottom, Vec2 size);

// The way back to the exercise's menu on screen (the back key does the same), a BottomButton.
Button& MenuButton(UiBuilder& ui, SceneObject& parent, BackToMenu& back, float bottom, Vec2 size);

}  // namespace floatrhythm
}  // namespace lull
