#include "app/scenes/more_settings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/scenes/palette.h"
#include "app/scenes/readable_column.h"
#include "platform/ui/rect_transform.h"

#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "ui/ui_flow.h"

namespace lull {

void MoreSettings::OnActivate() {
  for (SceneObject* p : pages)
    if (p) p->SetActive(false);
  if (sheet) sheet->SetActive(false);
  TellFlow();
}

bool MoreSettings::isOpen() const { return sheet && sheet->activeSelf(); }

const SceneObject* MoreSettings::openPage() const {
  if (!isOpen()) return nullptr;
  for (const SceneObject* p : pages)
    if (p && p->activeSelf()) return p;
  return nullptr;
}

void MoreSettings::Open() {
  if (!sheet) return;
  for (SceneObject* p : pages)
    if (p) p->SetActive(false);
  if (list) list->SetActive(true);
  sheet->SetActive(true);
  TellFlow();
}

void MoreSettings::Close() {
  for (SceneObject* p : pages)
    if (p) p->SetActive(false);
  if (sheet) sheet->SetActive(false);
  TellFlow();
}

void MoreSettings::Back() {
  for (SceneObject* p : pages) {
    if (p && p->activeSelf()) {
      p->SetActive(false);
      return;
    }
  }
  Close();
}

void MoreSettings::OnLateFrame() {
  // Late, after the screen flow's frame: the flow has already let this press of the back key pass
  // (the sheet was open), so closing the sheet here cannot also quit.
  if (isOpen() && engine().input().GetKeyDown(Key::Escape)) Back();
  TellFlow();
  KeepToColumn();
}

void MoreSettings::KeepToColumn() {
  // On a wide window the cards are as wide as the settings card in the readable column, centred,
  // not stretched edge to edge; narrower, they keep the card's margins.
  RectTransform* cards = list && list->parent() ? list->parent()->GetComponent<RectTransform>() : nullptr;
  if (!cards) return;
  const float inset = 2 * palette::kCardMargin;
  const float spare = std::max(inset, cards->parentRect().width - (ReadableColumn::kMaxWidth - inset));
  if (cards->sizeDelta.x != -spare) cards->sizeDelta.x = -spare;
}

void MoreSettings::TellFlow() {
  if (flow) flow->sheetOpen = isOpen();
}

void MoreSettings::Inspect(Inspector& in) {
  in.Property("isOpen", isOpen());
  const SceneObject* page = openPage();
  in.Property("openPage", page ? page->name() : std::string());
  in.Handler("Open", [this](const nlohmann::json&) { Open(); });
  in.Handler("Close", [this](const nlohmann::json&) { Close(); });
  in.Handler("Back", [this](const nlohmann::json&) { Back(); });
}

}  // namespace lull
