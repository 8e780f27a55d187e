#include "app/scenes/more_settings.h"

#include <nlohmann/json.hpp>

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
