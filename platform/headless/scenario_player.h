// Plays the steps of a scenario into an engine, one frame at a time: the headless simulator drives it
// on a fixed clock, the desktop program (--script) on the real one. Steps and their format are a
// contract with scenario files: new steps may be added, existing ones never change meaning.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/headless/scripted_input.h"
#include "platform/math/math_types.h"

namespace lull {

class Engine;
class Scene;
class SceneObject;

// A problem with a scenario: what() is "<place>: <problem>".
struct ScenarioError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ScenarioPlayer {
 public:
  using CenterOf = std::function<std::optional<Vec2>(SceneObject&)>;

  // Checks the shape of every step; throws ScenarioError. Without `centerOf` a tap presses the
  // centre of the named UI element.
  explicit ScenarioPlayer(const nlohmann::json& steps, CenterOf centerOf = {});

  // Applies a "set" map ("Path:Class.field" -> value) to the scene; throws ScenarioError.
  static void ApplySet(Scene& scene, const nlohmann::json& set, const std::string& place);

  // Runs the instant steps due now and writes the input of the next frame of `dt` seconds.
  // Returns false once every step has been played (the input is still written).
  bool Advance(Engine& engine, float dt);

  const nlohmann::json& snapshots() const { return snapshots_; }

 private:
  void Instant(Engine& engine, const nlohmann::json& step, const std::string& place);

  nlohmann::json steps_;
  CenterOf centerOf_;
  ScriptedInput input_;
  size_t index_ = 0;
  int frame_ = 0;       // frames spent in the current timed step
  int frames_ = -1;     // frames the current timed step lasts; -1 before it starts
  Vec2 moveFrom_, moveTo_;
  int tapPhase_ = 0;
  nlohmann::json snapshots_ = nlohmann::json::object();
};

}  // namespace lull
