/*
 * Finds the width a column needs by setting each looked-up entry on the Text elements, reading the
 * preferred width and keeping the largest. DoLayout makes the pass and calls WidestWord when the
 * minimum width depends on single words. The results stay in members for the inspector and go to
 * the LayoutElement if there is one.
 */
#include "localization/fit_width.h"

#include <algorithm>

#include "localization/localization_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/text.h"

namespace lull {

void FitWidth::OnStart() { DoLayout(); }

void FitWidth::DoLayout() {
  LayoutElement* layout = GetComponent<LayoutElement>();
  LocalizationManager* manager = LocalizationManager::Of(engine());
  texts_.clear();
  object().GetComponentsInChildren(texts_, false);
  float widest = 0, widestWord = 0;
  for (Text* text : texts_) {
    if (keyLookUp.empty() || !manager) {
      widest = std::max(widest, text->preferredWidth());
      continue;
    }
    // Measuring replaces the element's text, so a copy is kept to put back after the last entry.
    saved_ = text->text();
    for (const std::string& entry : keyLookUp) {
      if (size_t space = entry.find(' '); space != std::string::npos) {
        // "prefix id": the part after the first space, up to a second one, is the id; an entry
        // that ends in its space looks up the empty id.
        size_t idEnd = entry.find(' ', space + 1);
        std::string_view id = std::string_view(entry).substr(
            space + 1, idEnd == std::string::npos ? std::string::npos : idEnd - space - 1);
        // A counted text's form ("# minutes") takes the prefix in place of its "#".
        const std::string& looked = manager->GetString(id);
        // With "10 id_x" and the text "# minutes" this measures "10 minutes"; without a "#",
        // "minutes" gives the same. Just the first "#" is replaced.
        if (size_t hash = looked.find('#'); hash != std::string::npos) {
          measured_.assign(looked, 0, hash);
          measured_.append(entry, 0, space);
          measured_.append(looked, hash + 1);
        } else {
          measured_.assign(entry, 0, space);
          measured_ += ' ';
          measured_ += looked;
        }
        text->SetText(measured_);
      } else {
        text->SetText(manager->GetString(entry));
        measured_ = manager->GetString(entry);
      }
      widest = std::max(widest, text->preferredWidth());
      // Runs after the whole text is measured, because WidestWord leaves its last word on the
      // element.
      if (minimum == Minimum::LongestWord) widestWord = std::max(widestWord, WidestWord(*text, measured_));
    }
    text->SetText(saved_);
  }
  widest_ = widest;
  widestWord_ = widestWord;
  if (!layout) return;
  layout->preferredWidth = widest;
  // Keep matches neither branch, so the element's own minWidth stays.
  if (minimum == Minimum::Whole) layout->minWidth = widest;
  else if (minimum == Minimum::LongestWord)
    layout->minWidth = widestWord;
}

// Splits at spaces and line breaks only, so a text without them counts as one word. Repeated
// separators give empty pieces, which are skipped.
float FitWidth::WidestWord(Text& t, std::string_view text) {
  float widest = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(" \n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) {
      // Needs its own buffer: the view passed in points into measured_, which is still being read.
      word_.assign(text.substr(start, end - start));
      t.SetText(word_);
      widest = std::max(widest, t.preferredWidth());
    }
    start = end + 1;
  }
  return widest;
}

void FitWidth::Inspect(Inspector& in) {
  in.Field("keyLookUp", keyLookUp);
  in.Property("widest", widest_);
  in.Property("widestWord", widestWord_);
  in.Handler("DoLayout", [this](const nlohmann::json&) { DoLayout(); });
}

}  // namespace lull
