/*
 * Creates one object, tagged as the main camera and set ten units back along z from the origin.
 */
#include "app/scenes/sandbox_scene.h"

#include "platform/render/camera.h"
#include "platform/scene/scene.h"

namespace lull {

void BuildSandboxScene(Scene& scene) {
  SceneObject& cam = scene.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().localPosition = {0, 0, -10};
  cam.AddComponent<Camera>();
}

}  // namespace lull
