/*
 * Lists the component in the RendererRegistry only between activation and deactivation, which is
 * how the renderer finds it.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/renderer_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"

namespace lull {

void MeshRenderer::OnActivate() { engine().System<RendererRegistry>().Add(this); }
void MeshRenderer::OnDeactivate() { engine().System<RendererRegistry>().Remove(this); }

void MeshRenderer::Inspect(Inspector& in) {
  // The labels follow the order of PrimitiveType's enumerators.
  in.EnumField("primitive", primitive, {"Sphere", "Plane", "Cube", "Quad"});
  in.Field("color", color);
}

}  // namespace lull
