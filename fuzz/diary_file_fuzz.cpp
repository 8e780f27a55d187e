// A diary file handed to `lull --import` may be anything. The reader must answer every input with
// either entries the diary can hold (each passing DiaryEntryProblem, which the store relies on) or a
// one-line refusal, and the entries must survive their own export and reading back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/services/diary_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto entries = lull::ReadDiaryJson(text, error);
  if (!entries) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  for (const lull::DiaryEntry& e : *entries)
    if (lull::DiaryEntryProblem(e) != nullptr) std::abort();
  std::string again;
  auto back = lull::ReadDiaryJson(lull::DiaryJson(*entries), again);
  if (!back || *back != *entries) std::abort();
  return 0;
}
