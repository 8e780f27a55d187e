// `lull [options]`: the exercise in a desktop window, or with --screenshot one rendered frame
// written to a PNG (optionally with the input driven by a simulator scenario). Exit 0 on a normal
// quit or a written screenshot; 1 when the window, renderer or file fails; 2 on a bad command line
// value or scenario, with one line saying what is wrong.
#pragma once

#include "app/command_line.h"

namespace lull {

int DesktopMain(const CommandLine& cmd);

}  // namespace lull
