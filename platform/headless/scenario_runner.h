// The simulator: runs one JSON scenario against a scene on a fixed-step clock with scripted input and
// reports what happened (analytics, log, crash reports, health writes, the settings store, snapshots of
// the inspector view). A scenario it cannot run fails with one line naming the problem and its place.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/math_types.h"
#include "platform/scene/engine.h"

namespace lull {

class SceneObject;

struct ScenarioResult {
  bool ok = false;
  std::string error;  // one line: "<place>: <problem>"
  nlohmann::json report;
};

struct ScenarioOptions {
  std::vector<SceneEntry> scenes;  // the program's scenes in build order
  std::string assetsRoot;
  // Screen-space centre of a UI element, for the "tap" step; empty when the object is not a UI element.
  std::function<std::optional<Vec2>(SceneObject&)> screenCenterOf;
  // Where the fresh engine finds its fonts (the backend's FontSource); empty: the engine's own.
  std::function<std::unique_ptr<FontSource>()> fonts;
  // Extra set-up of a fresh engine (facilities of the program, such as its sounds or the HTTP client's
  // canned replies), called with the parsed scenario before the scene is built.
  std::function<void(Engine&, const nlohmann::json& scenario)> prepareEngine;
  // Adds the program's own optional sections to a finished report (after every step has run).
  std::function<void(Engine&, nlohmann::json& report)> extendReport;
};

ScenarioResult RunScenario(const std::string& scenarioText, const ScenarioOptions& options);

// The inspector view of every object of the scene: {"Path": {"Class": {"field": value}}}.
nlohmann::json InspectScene(const Scene& scene);

// ISO 8601 UTC with a "Z" suffix, whole seconds: "2026-01-01T08:00:03Z".
std::string FormatUtc(double secondsSinceEpoch);
// Parses "YYYY-MM-DDTHH:MM:SS[.fff]Z"; nullopt when malformed.
std::optional<double> ParseUtc(const std::string& text);

}  // namespace lull
