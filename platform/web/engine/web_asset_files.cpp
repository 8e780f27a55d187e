// AssetFiles for the browser. The page has one thread and the shipped folder is preloaded into
// the program's in-memory file system before main runs, so a read is done at once; the result is
// still held back until step 4 of the next frame, as on the desktop, so a caller never sees its
// callback run inside ReadAsync and runs repeat frame for frame on both backends.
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
  if (f.bad()) {
    r.error = "Couldn't read " + std::string(shown);
    return r;
  }
  r.ok = true;
  r.bytes = std::move(ss).str();
  return r;
}

std::future<AssetFiles::Result> Ready(AssetFiles::Result r) {
  std::promise<AssetFiles::Result> pr;
  pr.set_value(std::move(r));
  return pr.get_future();
}
}  // namespace

int AssetFiles::Frame() const { return clock_ ? clock_->frameCount() : 0; }

AssetFiles::~AssetFiles() = default;

std::string AssetFiles::Resolve(std::string_view relative) const {
  std::filesystem::path rel(relative);
  if (relative.empty() || rel.is_absolute()) return {};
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
  if (full.empty()) {
    Result r;
    r.error = "Couldn't open " + shown + " (not a path inside the shipped folder)";
    p.result = Ready(std::move(r));
  } else {
    p.result = Ready(ReadFile(full, shown));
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
  int now = Frame();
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
