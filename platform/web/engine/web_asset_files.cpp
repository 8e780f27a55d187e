// AssetFiles for the browser. The page has one thread and the shipped folder is preloaded into
// the program's in-memory file system before main runs, so a read is done at once (with the same
// rules as the desktop's reader); the result is still held back until step 4 of the next frame, as
// on the desktop, so a caller never sees its callback run inside ReadAsync and runs repeat frame
// for frame on both backends.
#include "platform/services/asset_files.h"

#include <filesystem>

#include "platform/time/time.h"
#include "platform/services/asset_read.h"

namespace lull {

namespace {
std::future<AssetFiles::Result> Settled(AssetFiles::Result r) {
  std::promise<AssetFiles::Result> promise;
  promise.set_value(std::move(r));
  return promise.get_future();
}
}  // namespace

int AssetFiles::Frame() const { return clock_ ? clock_->frameCount() : 0; }

std::string AssetFiles::Resolve(std::string_view relative) const {
  std::filesystem::path rel(relative);
  if (relative.empty() || rel.is_absolute()) return {};
  for (auto& part : rel)
    if (part == "..") return {};
  return (std::filesystem::path(root_) / rel).string();
}

void AssetFiles::ReadAsync(std::string_view relative, Callback done, size_t maxBytes) {
  std::string full = Resolve(relative);
  Pending p;
  p.done = std::move(done);
  p.frame = Frame();
  if (full.empty()) {
    Result r;
    r.error = "Couldn't open " + std::string(relative) + " (not a path inside the shipped folder)";
    p.result = Settled(std::move(r));
  } else {
    p.result = Settled(ReadAssetFile(full, relative, maxBytes));
  }
  pending_.push_back(std::move(p));
}

AssetFiles::Result AssetFiles::ReadNow(std::string_view relative, size_t maxBytes) const {
  std::string full = Resolve(relative);
  if (full.empty()) {
    Result r;
    r.error = "Couldn't open " + std::string(relative);
    return r;
  }
  return ReadAssetFile(full, relative, maxBytes);
}

void AssetFiles::ResumeRoutines() {
  if (pending_.empty()) return;
  const int now = Frame();
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->frame < now) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : due) {
    Result r = p.result.get();
    if (p.done) p.done(r);
  }
}

}  // namespace lull
