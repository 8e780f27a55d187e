// What a rendering backend keeps for one model resource (GL texture names, a framebuffer, a linked
// program). The model owns it through a GpuResourceSlot, so it goes when the resource goes and no
// backend cache can outlive the texture it describes, even when a new texture reuses its address.
//
// Public surface: GpuResource, GpuResourceSlot.
#pragma once

#include <memory>

namespace lull {

// The backend derives from this and frees its objects in the destructor. A destructor may run
// after the backend has shut down (resources outlive the window in tests), so it must not assume
// a live context; the backend decides how to deal with that (for example a shared "alive" flag).
class GpuResource {
 public:
  virtual ~GpuResource() = default;
};

// A move-only holder the model classes embed. Only the backend reads or sets it.
class GpuResourceSlot {
 public:
  GpuResource* get() const { return resource_.get(); }
  void Set(std::unique_ptr<GpuResource> r) { resource_ = std::move(r); }
  void Reset() { resource_.reset(); }

 private:
  std::unique_ptr<GpuResource> resource_;
};

}  // namespace lull
