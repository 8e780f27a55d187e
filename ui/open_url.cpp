/*
 * Hands the current url to the device services when the handler runs; the handler ignores its JSON
 * argument.
 */
#include "ui/open_url.h"

#include <nlohmann/json.hpp>

#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"

namespace lull {

void OpenURL::OnOpenURL() { engine().deviceServices().OpenURL(url); }

void OpenURL::Inspect(Inspector& in) {
  in.Field("url", url);
  in.Handler("OnOpenURL", [this](const nlohmann::json&) { OnOpenURL(); });
}

}  // namespace lull
