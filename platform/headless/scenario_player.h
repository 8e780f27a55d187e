// Plays the steps of a scenario into an engine, one frame at a time: the headless simulator drives it
// on a fixed clock, the desktop program (--script) on the real one. Steps and their format are a
// contract with scenario files: new steps may be added, existing ones never change meaning.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/headless/scripted_input.h"
#include "platform/math/math_types.h"
#include "platform/services/diary_entry.h"

namespace lull {

class Engine;
class Scene;
class SceneObject;

// A problem with a scenario: what() is "<place>: <problem>", always one line (control characters of
// keys and strings the file supplied are written as escapes).
struct ScenarioError : std::runtime_error {
  explicit ScenarioError(const std::string& what);
};

// What a scenario may ask for. Beyond these a value would overflow a conversion, stall the player or
// feed infinities into the exercise's arithmetic, so the reader refuses it instead.
struct ScenarioBounds {
  static constexpr int maxDepth = 32;              // arrays and objects nested in one another
  static constexpr double maxSeconds = 3600;       // all waits and moves together, seconds of scenario time
  static constexpr double maxCoordinate = 100000;  // |x| and |y| of a press or move, screen pixels
  static constexpr int maxScreenSide = 16384;      // screen width and height, pixels
  static constexpr double maxDpi = 10000;          // dots per inch
  static constexpr double maxMotion = 1000;        // |component| of a motion reading (rad/s, g)
};

class ScenarioPlayer {
 public:
  using CenterOf = std::function<std::optional<Vec2>(SceneObject&)>;

  // Checks the shape of every step; throws ScenarioError. Without `centerOf` a tap presses the
  // centre of the named UI element.
  explicit ScenarioPlayer(const nlohmann::json& steps, CenterOf centerOf = {});

  // Reads a scenario file's text and checks everything about it that needs no scene: JSON nested at most
  // ScenarioBounds::maxDepth deep, every number a float (every whole number an int32), only the known
  // top-level keys, and the screen, fps, store, http and steps within their bounds. Throws ScenarioError;
  // the simulator and the desktop's --script both read through here, so they refuse the same files.
  static nlohmann::json Read(std::string_view text);

  // The sessions of a scenario's "diary" (as a diary export's "sessions" holds them); throws ScenarioError.
  static std::vector<DiaryEntry> ReadDiarySeed(const nlohmann::json& sessions);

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
  int frame_ = 0;    // frames spent in the current timed step
  int frames_ = -1;  // frames the current timed step lasts; -1 before it starts
  Vec2 moveFrom_, moveTo_;
  int tapPhase_ = 0;
  nlohmann::json snapshots_ = nlohmann::json::object();
};

}  // namespace lull
