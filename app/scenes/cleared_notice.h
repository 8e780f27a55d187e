// The short confirmation at the top of the statistics page after "Clear all data" has erased
// everything: a line that shows at once and fades out after a few seconds (real time, so a pause
// that stops the game clock does not hold it). Its place is kept while hidden, so nothing moves.
// Surface: ClearedNotice (text, showSeconds, fadeSeconds; Show(), shownAlpha()).
#pragma once

#include "platform/scene/component.h"

namespace lull {

class Text;

class ClearedNotice : public Component {
  LULL_COMPONENT(ClearedNotice)
 public:
  Text* text = nullptr;      // the confirmation line; not owned
  float showSeconds = 4;     // fully shown for this long (real time)
  float fadeSeconds = 0.6f;  // then fades out over this long

  void Show();
  // The line's alpha now, 0..1.
  float shownAlpha() const;

  void OnActivate() override;
  void OnFrame() override;
  void Inspect(Inspector& in) override;

 private:
  void Apply();
  float shownAt_ = -1;  // real time of Show(); negative while hidden
};

}  // namespace lull
