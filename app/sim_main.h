// `lull sim FILE`: runs a scenario headless and prints its report; exit 2 with one line on a bad one.
#pragma once

#include "app/command_line.h"

namespace lull {

int SimMain(const CommandLine& cmd);

}  // namespace lull
