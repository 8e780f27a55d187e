// The page shown, in words, for a screen reader beside the canvas: the controls the Tab walk
// reaches (the same scope, in reading order), each with its role, name and value, and the texts
// marked `Text::announce` as they change. A control's name is its own text, or for a slider or a
// switch its caption: the one its builder declared (Selectable::caption, valueCaption), else the
// nearest text on its row to its left or on the row above; a slider's value in words is the
// declared value text or the caption row's other text (the difficulty's name, the length), else its
// percentage.
// Controls are acted on through the same calls a tap makes (Button::Press, Toggle::SetIsOn,
// Slider::SetValue). Buffers are reserved once; describing an unchanged page allocates nothing.
//
// Surface: AccessiblePage (Describe, controls(), generation(), Act, TakeAnnouncement, DescribeReading,
// reading()).
// controls(): one record per control, fields separated by \x1f and records by \x1e:
// role ("button", "switch", "slider", "radio"), name, value (switch and radio 0/1, slider its
// value), value text, min, max, step (sliders), group (a radio: its choice's caption; the radios of
// one choice follow each other).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/focus_navigator.h"

namespace lull {

class SceneObject;
class Text;
class UiSystem;

class AccessiblePage {
 public:
  enum class Action { Press, SetValue };

  AccessiblePage();

  // Describes the page as it is now; true when the description differs from the last one (the
  // generation then counts up).
  bool Describe(UiSystem& ui);
  const std::string& controls() const { return text_; }
  int generation() const { return generation_; }
  // Acts on control `index` of description `generation` as a tap (or a drag to `value`) would;
  // false when the page has changed since or the index names nothing.
  bool Act(int generation, int index, Action action, float value);
  // The tables and lists of the page shown (texts marked with a Text::Reading, on screen), as they
  // are now; true when they differ from the last time.
  bool DescribeReading(UiSystem& ui);
  // One record per row or entry, fields and records separated as in controls(): "row", the
  // table's caption, the header, the cells; or "item", the list's caption, its words.
  const std::string& reading() const { return reading_; }
  // A marked text that changed to something new while showing, once; false when there is none.
  bool TakeAnnouncement(UiSystem& ui, std::string& out);

 private:
  void Name(const FocusNavigator::Candidate& c, bool ownText, std::string& name, std::string& valueText) const;

  std::vector<FocusNavigator::Candidate> candidates_;
  std::vector<Selectable*> controls_;  // the described ones, by index
  std::vector<const Text*> scratchTexts_;
  std::vector<std::string> spoken_;  // per marked text: what it said when last announced
  std::vector<const Text*> marked_;
  std::vector<const Text*> read_;
  std::string text_, last_, name_, value_, reading_, lastReading_;
  int generation_ = 0;
};

}  // namespace lull
