// A language file from anywhere (a broken download, a hand-edited asset) goes through the manager's
// whole load: parse, table, interface refresh. Beyond not crashing, the table it leaves must answer
// GetString with the first entry of each id, and text normalization must be idempotent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "localization/localization_manager.h"
#include "platform/scene/engine.h"

namespace {

struct Harness {
  std::unique_ptr<lull::Engine> engine;
  lull::LocalizationManager* manager = nullptr;

  Harness() {
    lull::EngineServices services;
    engine = std::make_unique<lull::Engine>(std::move(services));
    engine->log().echoToStderr = false;
    lull::Scene& s = engine->CreateEmptyScene();
    // Not activated: activation would start reading a language file from the shipped folder, and
    // the text under test arrives through ParseXML instead.
    manager = &s.CreateObject("Localization").AddComponent<lull::LocalizationManager>();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fresh engine per input: the log and the crash reporter keep every error in memory, and an input
  // that leaves memory behind makes the fuzzer run a leak scan after it.
  Harness h;
  std::string_view text(reinterpret_cast<const char*>(data), size);

  std::string once = lull::LocalizationManager::NormalizeXML(text);
  if (lull::LocalizationManager::NormalizeXML(once) != once) std::abort();

  h.manager->ParseXML(text);
  const auto& strings = h.manager->strings;
  for (size_t i = 0; i < strings.size() && i < 16; ++i) {
    size_t first = 0;
    while (strings[first].id != strings[i].id) ++first;
    std::string expected = strings[first].text;
    if (h.manager->GetString(strings[i].id) != expected) std::abort();
  }
  return 0;
}
