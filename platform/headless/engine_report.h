// What an engine has to tell after running: the part of the simulator's report that any runner of
// the program can give (the simulator, and the browser page for its own checks): "seconds",
// "analytics", "log", "crash_reports", "health_writes", "store" and "final".
//
// Public surface: FillEngineReport, RepairReportText.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/scene/engine.h"

namespace lull {

// Sets those keys of `report` from the engine as it is now.
void FillEngineReport(Engine& engine, nlohmann::json& report);

// The report quotes text from outside (file names, server replies, stored values, texts on
// screen) and is written as JSON, whose writer refuses bytes that are not UTF-8: every string and
// key is repaired once the report is complete.
void RepairReportText(nlohmann::json& report);

}  // namespace lull
