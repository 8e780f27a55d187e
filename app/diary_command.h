// `lull --export FILE` and `lull --import FILE`: the practice diary of the data folder (--data-dir, or
// the default) written to a file (CSV or JSON by its extension), or a JSON export merged back into
// it. Each prints one line of what it did, or of why it refused; exit status 0, or 2 for a refusal,
// 1 when the store could not take the import.
// Surface: DiaryCommandMain.
#pragma once

#include "app/command_line.h"

namespace lull {

int DiaryCommandMain(const CommandLine& cmd);

}  // namespace lull
