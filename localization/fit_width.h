// Measures the widest of several localized texts in the Text elements on its object and below, and
// makes that the preferred width of its LayoutElement, so a column fits its longest translation.
// Runs at start and after every language load; every text shows what it showed before afterwards.
//
// Public surface: FitWidth (keyLookUp, widest, DoLayout).
#pragma once

#include <string>
#include <vector>

#include "localization/localization_layout.h"

namespace lull {

class Text;

class FitWidth : public LocalizationLayout {
  LULL_COMPONENT(FitWidth)
 public:
  // Entries to measure: a string id, or a literal prefix, one space and a string id ("10 id_minutes");
  // where that id's text has a "#" (a counted text's form), the prefix takes its place instead.
  // Empty: the texts are measured as they stand.
  std::vector<std::string> keyLookUp;
  // What the LayoutElement's minimum width becomes: nothing (it keeps its own), the widest text
  // (the text never wraps or shrinks), or the widest single word (a squeezed row wraps the text
  // only between words).
  enum class Minimum { Keep, Whole, LongestWord };
  Minimum minimum = Minimum::Keep;

  // The widest preferred width (canvas units) found by the last pass; 0 before the first.
  float widest() const { return widest_; }

  void DoLayout() override;
  void OnStart() override;
  void Inspect(Inspector& in) override;

 private:
  float widest_ = 0;
  float widestWord_ = 0;
  std::vector<Text*> texts_;  // scratch, reused between passes
  std::string saved_;         // the text an element showed before the pass
  std::string measured_;      // prefix + " " + looked-up text
  std::string word_;          // one word of measured_

  // Width of the widest word of `text` set on `t` (which then shows the last word).
  float WidestWord(Text& t, std::string_view text);
};

}  // namespace lull
