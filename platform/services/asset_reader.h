// How a backend runs one read of a shipped file: on a worker of its own (the desktop, where a
// stuck file system must never hold up a frame) or at once (a page, which has one thread). Either
// way the result is collected on the main thread at step 4 of a later frame by AssetFiles, which
// owns the rules the reads share (paths inside the folder, the due frame, the delivery).
//
// Public surface: AssetReader (Start), ThreadAssetReader, ImmediateAssetReader, Settled.
#pragma once

#include <cstddef>
#include <future>
#include <string>

#include "platform/services/asset_files.h"

namespace lull {

class AssetReader {
 public:
  virtual ~AssetReader() = default;
  // Starts reading `full` (a path AssetFiles has resolved); `shown` is the path error texts name.
  virtual std::future<AssetFiles::Result> Start(std::string full, std::string shown, size_t maxBytes) = 0;
};

// A detached thread per read with its own promise: nothing ever waits for it, not even the
// destructor, so a read stuck in the file system cannot hold up a frame or the exit.
class ThreadAssetReader final : public AssetReader {
 public:
  std::future<AssetFiles::Result> Start(std::string full, std::string shown, size_t maxBytes) override;
};

// Reads on the caller's thread, before Start returns.
class ImmediateAssetReader final : public AssetReader {
 public:
  std::future<AssetFiles::Result> Start(std::string full, std::string shown, size_t maxBytes) override;
};

// A read's result that is there already: one refused before it began, or made on the caller's
// thread.
std::future<AssetFiles::Result> Settled(AssetFiles::Result r);

}  // namespace lull
