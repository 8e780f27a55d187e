/*
 * Stores the points of a line and works out world positions, widths and colours from them on
 * request, caching nothing, so a changed field or a moved object shows at the next read. While
 * active, the component is listed in the scene's RendererRegistry.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>

#include "platform/math/mathf.h"
#include "platform/render/renderer_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"

namespace lull {

LineRenderer::LineRenderer() {
  positions_.reserve(2);
  positions_.push_back({0, 0, 0});
  positions_.push_back({0, 0, 1});
}

// The clamp comes before the cast because a negative n would turn into a huge size_t. Points cut
// off by shrinking are lost and come back as zero.
void LineRenderer::SetPositionCount(int n) { positions_.resize(static_cast<size_t>(std::clamp(n, 0, kMaxPositions))); }

void LineRenderer::SetPosition(int i, Vec3 p) {
  if (i < 0 || i >= positionCount()) return;
  positions_[static_cast<size_t>(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
  if (i < 0 || i >= positionCount()) return {};
  return positions_[static_cast<size_t>(i)];
}

Vec3 LineRenderer::WorldPosition(int i) const {
  Vec3 p = GetPosition(i);
  // In local space a bad index yields the object's own origin, since the zero point is transformed
  // too.
  return useWorldSpace ? p : transform().TransformPoint(p);
}

float LineRenderer::WidthAt(float t) const { return mathf::Lerp(startWidth, endWidth, t); }
Color LineRenderer::ColorAt(float t) const { return mathf::Lerp(startColor, endColor, t); }

// The registry holds a bare pointer, so this must be paired with the Remove in OnDeactivate.
void LineRenderer::OnActivate() { engine().System<RendererRegistry>().Add(this); }
void LineRenderer::OnDeactivate() { engine().System<RendererRegistry>().Remove(this); }

void LineRenderer::Inspect(Inspector& in) {
  in.Field("startWidth", startWidth);
  in.Field("endWidth", endWidth);
  in.Field("startColor", startColor);
  in.Field("endColor", endColor);
  in.Field("useWorldSpace", useWorldSpace);
  in.Property("positionCount", positionCount());
  if (positionCount() > 0) in.Property("position0", GetPosition(0));
  if (positionCount() > 1) in.Property("position1", GetPosition(1));
}

}  // namespace lull
