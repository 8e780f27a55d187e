/*
 * Reads whole files below a root folder, either at once or on a background thread. ReadAsync
 * queues a future with its starting frame, and ResumeRoutines later passes the result to the
 * callback on its own caller's thread.
 */
#include "platform/services/asset_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/scene/time.h"

namespace lull {

namespace {
AssetFiles::Result ReadFile(const std::string& full, std::string_view shown) {
  AssetFiles::Result r;
  std::ifstream f(full, std::ios::binary);
  if (!f) {
    r.error = "Couldn't open " + std::string(shown);
    return r;
  }
  std::ostringstream ss;
  ss << f.rdbuf();
  // Only the input stream is checked: copying an empty file sets a fail flag on ss, yet the read
  // succeeds with empty bytes.
  if (f.bad()) {
    r.error = "Couldn't read " + std::string(shown);
    return r;
  }
  r.ok = true;
  r.bytes = std::move(ss).str();
  return r;
}
}  // namespace

int AssetFiles::Frame() const { return clock_ ? clock_->frameCount() : 0; }

AssetFiles::~AssetFiles() {
  for (auto& p : pending_)
    if (p.result.valid()) p.result.wait();
}

std::string AssetFiles::Resolve(std::string_view relative) const {
  std::filesystem::path rel(relative);
  if (relative.empty() || rel.is_absolute()) return {};
  // Any ".." part is refused, even in "a/../b", which would stay inside.
  for (auto& part : rel)
    if (part == "..") return {};
  return (std::filesystem::path(root_) / rel).string();
}

void AssetFiles::ReadAsync(std::string_view relative, Callback done) {
  std::string full = Resolve(relative);
  std::string shown(relative);
  Pending p;
  p.done = std::move(done);
  p.frame = Frame();
  // A refused path gets an already completed future, so its error arrives through the callback
  // like any other result.
  if (full.empty()) {
    std::promise<Result> pr;
    Result r;
    r.error = "Couldn't open " + shown + " (not a path inside the shipped folder)";
    pr.set_value(std::move(r));
    p.result = pr.get_future();
  } else {
    // The strings are captured by copy, since the caller's view may be gone before the thread
    // runs.
    p.result = std::async(std::launch::async, [full, shown] { return ReadFile(full, shown); });
  }
  pending_.push_back(std::move(p));
}

AssetFiles::Result AssetFiles::ReadNow(std::string_view relative) const {
  std::string full = Resolve(relative);
  if (full.empty()) {
    Result r;
    r.error = "Couldn't open " + std::string(relative);
    return r;
  }
  return ReadFile(full, relative);
}

void AssetFiles::ResumeRoutines() {
  if (pending_.empty()) return;
  // Every read started before this frame completes now (waiting for it if need be), so runs repeat
  // frame for frame; reads started during this frame wait for the next.
  int now = Frame();
  // Due reads leave pending_ before any callback runs, because a callback may call ReadAsync and
  // change that vector.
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
