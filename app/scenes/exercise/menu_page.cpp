// The menu page: title, how-to line, the last result, the invitation, the settings card, and the
// caption and arrow that lead to the statistics page. Where each sits: menu_page_layout.h.
#include "app/scenes/exercise/exercise_parts.h"
#include "app/scenes/exercise/menu_page_layout.h"
#include "app/string_ids.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/image_no_raycast.h"
#include "ui/scroll_offset.h"
#include "ui/ui_flow.h"

namespace lull::exercise {

namespace {

constexpr Vec2 kArrowSize{68, 44};
constexpr float kTitleTopMargin = kMenuColumn[kTitle].gap;
// The column ends clear above the arrow where it rests (a taller settings card moves the caption
// down). The chevron points up, so its rect's width is its height on screen; the caption's line
// keeps a gap from its tip.
constexpr float kCaptionClearance = 6;
static_assert(-HeightOf(kMenuColumn) > UIFlow::kArrowRestY + kArrowSize.x / 2 + kCaptionClearance,
              "the menu's column runs into the arrow: shorten a band or move the arrow");

void BuildLastResult(B& b, SceneObject& intro, float top, float height, Refs& r) {
  // Fades in for a few seconds after a stored session, over the empty middle of the page; it never
  // catches the pointer, so a press on it starts the next session.
  SceneObject& group = b.Node("Last Result", intro);
  B::TopBand(group, top, height, pal::kMargin, pal::kMargin);
  r.lastGroup = &group.AddComponent<CanvasGroup>();
  r.lastGroup->alpha = 0;
  r.lastGroup->blocksRaycasts = false;
  // The result lies over the resting field: a soft dusk behind it keeps its figures readable.
  SceneObject& dusk = b.Node("Backdrop", group);
  B::Fill(dusk);
  B::Rt(dusk).SetOffsets({60, -8}, {-60, 4});
  Image& duskImg = B::AddImage(dusk, ImageShape::RoundedRect, pal::kBackdrop, false);
  duskImg.cornerRadius = 28;

  b.Localized("Heading", group, ids::kLastResult, 0, 32, pal::kTypeSmall, pal::kDim, TextAnchor::MiddleCenter);

  auto half = [&](const char* name, bool left) -> Text& {
    SceneObject& o = b.Node(name, group);
    RectTransform& rt = B::Rt(o);
    rt.anchorMin = {left ? 0.f : 0.5f, 1};
    rt.anchorMax = {left ? 0.5f : 1.f, 1};
    rt.pivot = {0.5f, 1};
    rt.SetOffsets({left ? 0.f : 10.f, -98}, {left ? -10.f : 0.f, -36});
    return b.AddText(o, left ? pal::kTypeBody : pal::kTypeValue, left ? pal::kMist : pal::kMoon,
                     left ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft);
  };
  r.lastLabel = &half("Label", true);
  r.lastText = &half("Value", false);
  r.lastText->SetWrapping(false);
  r.lastText->SetText("");
}

}  // namespace

void BuildMenuPage(B& b, SceneObject& content, Refs& r) {
  const auto top = [](MenuBand band) { return TopOf(kMenuColumn, band); };
  const auto height = [](MenuBand band) { return kMenuColumn[band].height; };
  SceneObject& page = b.Node("Menu Page", content);
  B::TopBand(page, 0, Canvas::kReferenceHeight);

  // The overlay that fades with the menu. Its pivot is the content's top centre, the origin of the
  // arrow's position (UIFlow places it at (0, kArrowRestY - kArrowDrop b)).
  SceneObject& intro = b.Node("Intro Group", page);
  B::TopBand(intro, 0, Canvas::kReferenceHeight);
  r.introGroup = &intro.AddComponent<CanvasGroup>();
  r.introGroup->alpha = 0;

  // Dims the blob a little behind the menu; drawn but never hit, so the empty page starts the exercise.
  SceneObject& shade = b.Node("Shade", intro);
  B::Fill(shade);
  shade.AddComponent<ImageNoRaycast>().SetColor(pal::kShade);

  // The title floats: ScrollOffset adds kTitleParallax × the scroll position to the place it has at
  // the first scroll report (position 1, at rest), so it is built that far below its place.
  Text& title = ColumnText(b, "Title 1", intro, ids::kExerciseTitle, top(kTitle) - T::kTitleParallax, height(kTitle),
                           pal::kTypeTitle, pal::kMoon, TextAnchor::MiddleCenter, true);
  r.titleParallax = &title.object().AddComponent<ScrollOffset>();
  r.titleParallax->offsetFactor = {0, T::kTitleParallax, 0};

  if (r.storeNotices) {
    // Above the title, in the page's top margin; empty while this window's sessions are saved.
    r.unsavedNotice = &b.Label("Unsaved Notice", intro, -6, kTitleTopMargin - 8, pal::kTypeSmall, pal::kPeach,
                               TextAnchor::MiddleCenter);
    B::TopBand(r.unsavedNotice->object(), -6, kTitleTopMargin - 8, pal::kMargin, pal::kMargin);
    r.unsavedNotice->SetText("");
  }
  ColumnText(b, "How To", intro, ids::kExerciseHowTo, top(kHowTo), height(kHowTo), pal::kTypeBody, pal::kMist,
             TextAnchor::UpperCenter, true);
  BuildLastResult(b, intro, top(kLastResult), height(kLastResult), r);

  // The resting field glows in the empty middle (centred 330 units below the top, see
  // kRestingField); the invitation pulses (UIIntstructions drives its alpha) below it, in a band
  // with room for two lines, where a press still begins the session. The chosen length shows once,
  // on the settings card below.
  r.introText = &ColumnText(b, "Intro", intro, ids::kIntro, top(kIntro), height(kIntro), 29, pal::kMoon,
                            TextAnchor::MiddleCenter, false);

  BuildSettingsCard(b, intro, top(kSettings), r);

  ColumnText(b, "Stats Caption", intro, ids::kShowStats, top(kStatsCaption), height(kStatsCaption), pal::kTypeSmall,
             pal::kMist, TextAnchor::MiddleCenter, true);
  SceneObject& arrow = b.Node("Arrow", intro);
  RectTransform& art = B::Rt(arrow);
  art.anchorMin = art.anchorMax = {0.5f, 1};
  art.pivot = {0.5f, 0.5f};
  art.sizeDelta = kArrowSize;
  art.SetAnchoredPosition({0, UIFlow::kArrowRestY});
  Image& chevron = B::AddImage(arrow, ImageShape::Arrow, Color{pal::kMoon.r, pal::kMoon.g, pal::kMoon.b, 0.85f}, true);
  chevron.thickness = 5;
  B::PadHit(arrow, 14, 14, 8);  // it turns a quarter: its sides lie above and below
  r.arrowButton = &arrow.AddComponent<Button>();
  r.arrowButton->targetGraphic = &chevron;
  r.arrow = &art;
}

}  // namespace lull::exercise
