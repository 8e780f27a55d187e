// The picture the rhythm scene turns and brightens: a soft eight-petalled halo, drawn once per engine
// into a texture that lives as long as the engine, so a RawImage may point at it across scene loads.
// White with a warm cast, so the tint it is drawn with (black to white with the pace) decides how
// much of it shows.
//
// Public surface: RhythmHalo (kSize, texture()).
#pragma once

#include <memory>

#include "platform/scene/engine_system.h"

namespace lull {

class Engine;
class Texture;

class RhythmHalo : public EngineSystem {
 public:
  static constexpr int kSize = 256;  // pixels per side

  explicit RhythmHalo(Engine& engine);
  ~RhythmHalo() override;

  Texture& texture() { return *texture_; }

 private:
  std::unique_ptr<Texture> texture_;
};

}  // namespace lull
