/*
 * Keeps unowned pointers to the active renderers, in the order they were added, with each pointer
 * listed at most once.
 */
#include "platform/render/renderer_registry.h"

#include <algorithm>

namespace lull {

namespace {
template <class T> void AddOnce(std::vector<T*>& v, T* r) {
  if (std::find(v.begin(), v.end(), r) == v.end()) v.push_back(r);
}
// Keeps the order of the rest; a pointer that is not listed, such as one removed after
// OnSceneUnload emptied the lists, changes nothing.
template <class T> void RemoveAll(std::vector<T*>& v, T* r) { v.erase(std::remove(v.begin(), v.end(), r), v.end()); }
}  // namespace

void RendererRegistry::Add(LineRenderer* r) { AddOnce(lines_, r); }
void RendererRegistry::Remove(LineRenderer* r) { RemoveAll(lines_, r); }
void RendererRegistry::Add(MeshRenderer* r) { AddOnce(meshes_, r); }
void RendererRegistry::Remove(MeshRenderer* r) { RemoveAll(meshes_, r); }

void RendererRegistry::OnSceneUnload(Scene&) {
  lines_.clear();
  meshes_.clear();
}

}  // namespace lull
