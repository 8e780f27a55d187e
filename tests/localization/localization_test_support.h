// Shared pieces of the localization tests: a temporary shipped folder, an engine reading from it,
// and a layout that counts how often a load refreshed it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "localization/localization_layout.h"
#include "localization/localization_manager.h"
#include "platform/scene/engine.h"
#include "platform/desktop/curl_transport.h"
#include "tests/testing/scratch_dir.h"

namespace lull::testing {

// A shipped folder of its own under the system's temporary directory, removed afterwards.
class TempAssets {
 public:
  void Write(const std::string& relative, std::string_view bytes) const {
    std::filesystem::path p = dir_.file(relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string root() const { return dir_.path().string(); }

 private:
  ScratchDir dir_{"loc"};
};

// An engine whose shipped folder is `root`, with the device set to `language` and a quiet log.
inline std::unique_ptr<Engine> MakeEngine(const std::string& root, SystemLanguage language = SystemLanguage::English) {
  EngineServices services;
  services.assetsRoot = root;
  services.httpTransport = [] { return std::make_unique<CurlTransport>(); };
  auto engine = std::make_unique<Engine>(std::move(services));
  engine->log().echoToStderr = false;
  engine->device().systemLanguage = language;
  return engine;
}

// Counts the refreshes a load gives it.
class CountingLayout : public LocalizationLayout {
  LULL_COMPONENT(CountingLayout)
 public:
  int calls = 0;
  void DoLayout() override { ++calls; }
};

// The text of the first entry with `id` in the table, without going through GetString (which logs).
inline const std::string* FindEntry(const LocalizationManager& m, std::string_view id) {
  for (const LocalizedString& s : m.strings)
    if (s.id == id) return &s.text;
  return nullptr;
}

// A language file holding `body` inside its root element.
inline std::string LanguageFile(std::string_view body) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<strings>\n" + std::string(body) + "\n</strings>\n";
}

}  // namespace lull::testing
