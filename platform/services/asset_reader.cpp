/*
 * Runs a read and hands back a future for it: the threaded reader fills it from a detached worker,
 * the immediate one returns it already filled. Both get their bytes from ReadAssetFile.
 */
#include "platform/services/asset_reader.h"

#include <system_error>
#include <thread>
#include <utility>

#include "platform/services/asset_read.h"

namespace lull {

std::future<AssetFiles::Result> Settled(AssetFiles::Result r) {
  std::promise<AssetFiles::Result> promise;
  promise.set_value(std::move(r));
  return promise.get_future();
}

std::future<AssetFiles::Result> ThreadAssetReader::Start(std::string full, std::string shown, size_t maxBytes) {
  std::promise<AssetFiles::Result> promise;
  std::future<AssetFiles::Result> result = promise.get_future();
  try {
    // The catch still needs shown for its error text, so it is copied. The promise has moved into
    // the lambda by then, hence the new future from Settled.
    std::thread([promise = std::move(promise), full = std::move(full), shown, maxBytes]() mutable {
      promise.set_value(ReadAssetFile(full, shown, maxBytes));
    }).detach();
  } catch (const std::system_error&) {
    AssetFiles::Result r;
    r.error = "Couldn't open " + shown + " (no thread to read it)";
    return Settled(std::move(r));
  }
  return result;
}

std::future<AssetFiles::Result> ImmediateAssetReader::Start(std::string full, std::string shown, size_t maxBytes) {
  return Settled(ReadAssetFile(full, shown, maxBytes));
}

}  // namespace lull
