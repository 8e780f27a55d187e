// A scenario file is outside input for `lull sim` and the desktop's --script: the reader either
// returns a scenario whose steps play, or refuses it with one line. It never crashes, hangs or lets
// an exception of another kind out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/headless/scenario_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    nlohmann::json sc = lull::ScenarioPlayer::Read(text);
    if (!sc.is_object()) std::abort();
    lull::ScenarioPlayer player(sc.contains("steps") ? sc["steps"] : nlohmann::json::array());
  } catch (const lull::ScenarioError& e) {
    if (std::string_view(e.what()).find('\n') != std::string_view::npos) std::abort();
  }
  return 0;
}
