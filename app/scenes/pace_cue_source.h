// The pace cues' own sound source under the scene's sound root: a one-shot source playing the
// synthesized cue clips, driven by a PaceCues component on the same object.
// Surface: AddPaceCues(scene, soundRoot) → the PaceCues component ("<root>/Pace Cues").
#pragma once

namespace lull {

class PaceCues;
class Scene;
class SceneObject;

PaceCues& AddPaceCues(Scene& scene, SceneObject& soundRoot);

}  // namespace lull
