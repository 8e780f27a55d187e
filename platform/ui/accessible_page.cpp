/*
 * Turns the user interface into separator-delimited text and carries actions back to its controls.
 * Describe gathers the focusable controls in reading order and writes one record for each it
 * keeps, filling controls_ in step, so a record's position is the index Act expects. A change in
 * that text raises the generation, and Act refuses an index from another generation.
 * DescribeReading and TakeAnnouncement walk the canvases on their own, for texts marked to be read
 * or spoken, and remember their last output so that unchanged content is not reported again.
 */
#include "platform/ui/accessible_page.h"

#include <cmath>
#include <cstdio>

#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace lull {

namespace {

// kField stands between fields and kRecord closes a record. AppendClean keeps both out of the text
// inside a field.
constexpr char kField = '\x1f', kRecord = '\x1e';
constexpr size_t kReserve = 4096;
constexpr size_t kMaxControls = 128;

bool Shows(const Text& t) { return t.object().activeInHierarchy() && t.color().a > 0.3f && !t.text().empty(); }

// Inside a control other than `except` (its label, say), up to `top`.
bool InsideControl(const SceneObject& o, const SceneObject* top, const Selectable* except) {
  // The walk starts at the object itself and stops before `top`, so a control on `top` does not
  // count.
  for (const SceneObject* p = &o; p && p != top; p = p->parent())
    if (const Selectable* s = p->GetComponent<Selectable>(); s && s != except) return true;
  return false;
}

void Texts(SceneObject& root, std::vector<const Text*>& out) {
  if (!root.activeInHierarchy()) return;
  if (const Text* t = root.GetComponent<Text>(); t && Shows(*t)) out.push_back(t);
  for (Transform* c : root.transform().children()) Texts(c->object(), out);
}

// Gathers by marking alone, faint or empty texts included; DescribeReading filters them
// afterwards.
void ReadAs(SceneObject& root, std::vector<const Text*>& out) {
  if (!root.activeInHierarchy()) return;
  if (const Text* t = root.GetComponent<Text>(); t && t->reading != Text::Reading::None) out.push_back(t);
  for (Transform* c : root.transform().children()) ReadAs(c->object(), out);
}

// The comparisons are strict, so rectangles that merely touch, such as x 0..10 and 10..20, do not
// overlap.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Unlike Texts, this enters inactive objects too. A text that is hidden keeps its place in the
// list, which matters because TakeAnnouncement matches spoken_ to it by index.
void Marked(SceneObject& root, std::vector<const Text*>& out) {
  if (const Text* t = root.GetComponent<Text>(); t && t->announce) out.push_back(t);
  for (Transform* c : root.transform().children()) Marked(c->object(), out);
}

void AppendNumber(std::string& s, float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  s += buf;
}

// A field's text without the separators.
void AppendClean(std::string& s, const std::string& t) {
  for (char c : t) s += (c == kField || c == kRecord || c == '\n') ? ' ' : c;
}

}  // namespace

// Reserves the buffers up front so that refilling them on later calls need not allocate while the
// content fits.
AccessiblePage::AccessiblePage() {
  candidates_.reserve(kMaxControls);
  controls_.reserve(kMaxControls);
  scratchTexts_.reserve(512);
  text_.reserve(kReserve);
  last_.reserve(kReserve);
  name_.reserve(256);
  value_.reserve(256);
  read_.reserve(64);
  reading_.reserve(kReserve);
  lastReading_.reserve(kReserve);
}

// Tries three sources in turn: the control's own texts if `ownText` is set, the declared caption,
// then the layout around the control. `valueText` can be filled by the last two only, and both
// strings stay empty when nothing is found.
void AccessiblePage::Name(const FocusNavigator::Candidate& c, bool ownText, std::string& name,
                          std::string& valueText) const {
  name.clear();
  valueText.clear();
  SceneObject& o = c.control->object();
  std::vector<const Text*>& texts = const_cast<std::vector<const Text*>&>(scratchTexts_);
  if (ownText) {
    texts.clear();
    Texts(o, texts);
    for (const Text* t : texts) {
      if (!name.empty()) name += ' ';
      name += t->text();
    }
    if (!name.empty()) return;
  }
  // A caption its builder declared names it; only where none was are the texts around it read.
  if (const Text* caption = c.control->caption) {
    name = caption->text();
    if (const Text* value = c.control->valueCaption; value && Shows(*value)) valueText = value->text();
    return;
  }
  // The caption: the nearest text on the control's row (to its left) or on the row above, among
  // the texts around it that belong to no other control.
  SceneObject* around = o.parent();
  // Looks among the parent's texts first, then the grandparent's; the first level that offers a
  // caption ends the search.
  for (int up = 0; up < 2 && around; ++up) {
    texts.clear();
    Texts(*around, texts);
    const Text* best = nullptr;
    float bestScore = 1e30f;
    for (const Text* t : texts) {
      if (InsideControl(t->object(), around, c.control)) continue;
      const RectTransform* rt = t->object().GetComponent<RectTransform>();
      if (!rt) continue;
      const Rect r = rt->screenRect();
      const float cy = r.center().y;
      float score;
      if (cy >= c.box.yMin() && cy <= c.box.yMax() && r.xMin() < c.box.xMin()) {
        score = c.box.xMin() - r.xMax();  // same row, to the left
      } else if (r.yMin() >= c.box.yMax() - 1 && r.yMin() - c.box.yMax() < 2 * c.box.height) {
        // The 1000 puts texts above behind those on the same row: a gap of 20 to the left scores
        // 20, a gap of 6 above scores 1006. For a control 30 high, the gap above must stay under
        // 60, and an overlap of 1 is tolerated.
        score = 1000 + (r.yMin() - c.box.yMax());  // the row above, just over it
      } else {
        continue;
      }
      if (score < bestScore) {
        bestScore = score;
        best = t;
      }
    }
    if (best) {
      const float row = best->object().GetComponent<RectTransform>()->screenRect().center().y;
      // The nearest text may be the value rather than the name. With "Volume" at x 10 and "80 %"
      // at x 200, just left of a slider, "80 %" is `best`; the pass below then makes "Volume" the
      // name and "80 %" the value.
      const Text* left = best;
      const Text* right = nullptr;
      for (const Text* t : texts) {
        if (t == best || InsideControl(t->object(), around, c.control)) continue;
        const Rect r = t->object().GetComponent<RectTransform>()->screenRect();
        if (std::fabs(r.center().y - row) > r.height * 0.5f) continue;
        const Rect lr = left->object().GetComponent<RectTransform>()->screenRect();
        if (r.xMin() < lr.xMin()) {
          right = left;
          left = t;
        } else if (!right || r.xMin() > right->object().GetComponent<RectTransform>()->screenRect().xMin()) {
          right = t;
        }
      }
      name = left->text();
      if (right && right != left) valueText = right->text();
      return;
    }
    around = around->parent();
  }
}

// Writes eight fields per record: kind, name, state or value, value text, minimum, maximum, step
// and choice caption. Fields that do not apply stay empty but keep their separators, so positions
// are the same for each kind. Returns true when the text differs from the last one.
bool AccessiblePage::Describe(UiSystem& ui) {
  candidates_.clear();
  ui.GatherFocusable(candidates_);
  FocusNavigator::SortReadingOrder(candidates_);
  controls_.clear();
  text_.clear();
  for (const FocusNavigator::Candidate& c : candidates_) {
    // Stopping before the record is written keeps text_ and controls_ the same length; controls
    // later in reading order are left out.
    if (controls_.size() >= kMaxControls) break;
    const auto* slider = dynamic_cast<const Slider*>(c.control);
    const auto* toggle = dynamic_cast<const Toggle*>(c.control);
    // Sliders and toggles do not take their name from texts inside them, but from a caption.
    Name(c, !slider && !toggle, name_, value_);
    if (slider) {
      text_ += "slider";
      text_ += kField;
      AppendClean(text_, name_);
      text_ += kField;
      AppendNumber(text_, slider->value());
      text_ += kField;
      if (value_.empty()) {
        const float range = slider->maxValue - slider->minValue;
        // Without a value caption the position is given as a percentage: 2 on a range of 0 to 5
        // gives "40 %". An empty range gives 0 instead of dividing by zero.
        const float share = range > 0 ? (slider->value() - slider->minValue) / range : 0;
        AppendNumber(text_, std::round(share * 100));
        text_ += " %";
      } else {
        AppendClean(text_, value_);
      }
      text_ += kField;
      AppendNumber(text_, slider->minValue);
      text_ += kField;
      AppendNumber(text_, slider->maxValue);
      text_ += kField;
      // A continuous slider moves by a twentieth of its range, so 0 to 1 gives steps of 0.05.
      AppendNumber(text_, slider->wholeNumbers ? 1.f : (slider->maxValue - slider->minValue) / 20);
      text_ += kField;
    } else {
      const Text* choice = toggle ? nullptr : c.control->choiceCaption;
      text_ += toggle ? "switch" : choice ? "radio" : "button";
      text_ += kField;
      AppendClean(text_, name_);
      text_ += kField;
      if (toggle) text_ += toggle->isOn() ? '1' : '0';
      if (choice) text_ += c.control->chosen ? '1' : '0';
      text_ += kField;
      text_ += kField;
      text_ += kField;
      text_ += kField;
      text_ += kField;
      if (choice) AppendClean(text_, choice->text());
    }
    text_ += kRecord;
    controls_.push_back(c.control);
  }
  // Unchanged text keeps the generation, so indexes already given out remain accepted.
  if (text_ == last_) return false;
  last_.assign(text_);
  ++generation_;
  return true;
}

// The generation is compared first because the same index may mean another control after a change.
// Sliders accept SetValue and the others Press; a mismatch returns false and changes nothing.
bool AccessiblePage::Act(int generation, int index, Action action, float value) {
  if (generation != generation_ || index < 0 || index >= static_cast<int>(controls_.size())) return false;
  Selectable* c = controls_[static_cast<size_t>(index)];
  if (!c->IsInteractable()) return false;
  if (auto* slider = dynamic_cast<Slider*>(c)) {
    if (action != Action::SetValue) return false;
    slider->SetValue(value);
    return true;
  }
  if (action != Action::Press) return false;
  if (auto* toggle = dynamic_cast<Toggle*>(c)) {
    toggle->SetIsOn(!toggle->isOn());
    return true;
  }
  if (auto* button = dynamic_cast<Button*>(c)) {
    button->Press();
    return true;
  }
  return false;
}

// Filters the marked texts first, then writes a record for each head with its parts. A row such as
// "Gold" with parts "3" and "7" gives each part its own field, while an item joins them with
// spaces. A part whose head was filtered out is not written.
bool AccessiblePage::DescribeReading(UiSystem& ui) {
  read_.clear();
  reading_.clear();
  for (Canvas* canvas : ui.canvases()) {
    const RectTransform* screen = canvas->object().GetComponent<RectTransform>();
    const size_t from = read_.size();
    ReadAs(canvas->object(), read_);
    // Only what the page shown holds: on this canvas's screen and in the focus walk's scope.
    size_t kept = from;
    for (size_t i = from; i < read_.size(); ++i) {
      const Text* t = read_[i];
      const RectTransform* rt = t->object().GetComponent<RectTransform>();
      if (!Shows(*t) || !rt || !ui.focus().InScope(t->object())) continue;
      if (screen && !Overlaps(rt->screenRect(), screen->screenRect())) continue;
      // Compacts in place: `kept` cannot pass `i`, and entries of earlier canvases, before `from`,
      // are untouched.
      read_[kept++] = t;
    }
    read_.resize(kept);
  }
  for (const Text* head : read_) {
    if (head->reading == Text::Reading::Part) continue;
    reading_ += head->reading == Text::Reading::RowHeader ? "row" : "item";
    reading_ += kField;
    if (head->readIn) AppendClean(reading_, head->readIn->text());
    reading_ += kField;
    AppendClean(reading_, head->text());
    for (const Text* part : read_) {
      if (part->reading != Text::Reading::Part || part->partOf != head) continue;
      reading_ += head->reading == Text::Reading::RowHeader ? kField : ' ';
      AppendClean(reading_, part->text());
    }
    reading_ += kRecord;
  }
  if (reading_ == lastReading_) return false;
  lastReading_.assign(reading_);
  return true;
}

// Hands out at most one text per call, the first that is new or changed; others wait for later
// calls. `out` is left as it was when the result is false.
bool AccessiblePage::TakeAnnouncement(UiSystem& ui, std::string& out) {
  marked_.clear();
  for (Canvas* canvas : ui.canvases()) Marked(canvas->object(), marked_);
  if (spoken_.size() < marked_.size()) spoken_.resize(marked_.size());
  for (size_t i = 0; i < marked_.size(); ++i) {
    const Text& t = *marked_[i];
    // Gone from the screen, it is spoken again when it returns.
    if (!Shows(t) || t.color().a < 0.6f) {
      spoken_[i].clear();
      continue;
    }
    if (t.text() == spoken_[i]) continue;
    // Recorded before returning, so the next call moves on to the texts after it.
    spoken_[i].assign(t.text());
    out.assign(t.text());
    return true;
  }
  return false;
}

}  // namespace lull
