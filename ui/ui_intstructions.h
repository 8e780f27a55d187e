// The guided instructions: shows one instruction text at a time, chosen by how far the session has
// grown (the progress emitter's particle size), cross-fading between them; steps may show a guide —
// a dot travelling a figure-eight with a ring springing open around it — which the touch sensor
// then measures instead of the finger. A pulsing attention ring draws the eye to the guide while
// the menu shows, the end text appears when a timed session ends, and an intro text pulses while
// guided instructions are on.
//
// Public surface: fields mouseOffset, origin, dot, circle, attention, motionRadius, instructions,
// durationEnd, introText, introMinAlpha; property motionSpeed. The component sits on the instruction text; its
// local positions are canvas units (origin at the reference screen centre).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math_types.h"
#include "platform/scene/component.h"
#include "ui/instruction.h"

namespace lull {

class Image;
class Text;

class UIIntstructions : public Component {
  LULL_COMPONENT(UIIntstructions)
 public:
  Vec3 mouseOffset{0, -200, 0};           // canvas units from the finger at which a following text floats
  Vec3 origin{0, 0, 0};                   // resting local position of the text
  Image* dot = nullptr;                   // the guide dot
  Image* circle = nullptr;                // the ring shown with the guide
  Image* attention = nullptr;             // the pulsing attention ring
  float motionRadius = 0;                 // height of the figure-eight (its width is twice this), local units
  std::vector<Instruction> instructions;  // in priority order: the last matching step wins
  std::string durationEnd = "id_end";     // string id shown when a timed session has ended
  Text* introText = nullptr;              // optional intro text that pulses while instructions are on
  // The intro text's pulse runs between this alpha and 1: an invitation that fades out entirely
  // reads as gone, and half of every cycle it could not be read at all.
  float introMinAlpha = 0.55f;

  // Radians per second of game time along the figure-eight: min(0.5, sensor maxSpeed × 0.1).
  float motionSpeed() const;

  void OnActivate() override;
  void OnFrame() override;
  void Inspect(Inspector& in) override;
  void Needs(Wiring& w) const override;

 private:
  std::string_view Localized(std::string_view id) const;

  Text* text = nullptr;      // the instruction text on this object
  float fade = 1;            // visibility of the instruction text, 0..1
  float circleFade = 0;      // visibility of the guide, 0..1
  Vec3 circlePos{};          // the dot's local position at activation: centre of the figure-eight
  bool showCircle = false;   // the guide is requested this frame
  bool forceWhite = false;   // style of the text now showing
  bool followTouch = false;  // the text now showing follows the finger
  bool closeSended = false;  // "guide_close_eyes" sent for the current choice of "id_tutorial_05"
  float yield_ = 1;          // 0 while the text gives way to the screen flow's hint
  float pauseGiveWay_ = 1;   // 0 while the pause overlay shows; back on real time after it
};

}  // namespace lull
