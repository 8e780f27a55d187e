/*
 * Turns paths inside the shipped folder into reads and hands the results back in step with the
 * frame loop. ReadAsync stamps a pending read with the frame it began in, and ResumeRoutines later
 * collects those of earlier frames and runs their callbacks; ReadNow skips the queue. Frame
 * numbers come from the clock, so while none is set no queued read becomes due.
 */
#include "platform/services/asset_files.h"

#include <algorithm>
#include <filesystem>

#include "platform/time/time.h"
#include "platform/services/asset_read.h"
#include "platform/services/asset_reader.h"

namespace lull {

namespace {

AssetFiles::Result Failure(std::string error) {
  AssetFiles::Result r;
  r.error = std::move(error);
  return r;
}

}  // namespace

AssetFiles::AssetFiles(std::string root, std::unique_ptr<AssetReader> reader)
    : root_(std::move(root)), reader_(reader ? std::move(reader) : std::make_unique<ThreadAssetReader>()) {}

AssetFiles::~AssetFiles() = default;

int AssetFiles::Frame() const { return clock_ ? clock_->frameCount() : 0; }

std::string AssetFiles::Resolve(std::string_view relative) const {
  std::filesystem::path rel(relative);
  if (relative.empty() || rel.is_absolute()) return {};
  // Any ".." part is refused: "a/../b" fails though it would stay inside, while "a..b" is an
  // ordinary name.
  for (auto& part : rel)
    if (part == "..") return {};
  return (std::filesystem::path(root_) / rel).string();
}

void AssetFiles::ReadAsync(std::string_view relative, Callback done, size_t maxBytes) {
  std::string full = Resolve(relative);
  std::string shown(relative);
  Pending p;
  p.done = std::move(done);
  p.frame = Frame();
  // A refused path still goes through the queue, so its callback runs from ResumeRoutines and not
  // inside ReadAsync.
  if (full.empty()) p.result = Settled(Failure("Couldn't open " + shown + " (not a path inside the shipped folder)"));
  else
    p.result = reader_->Start(std::move(full), std::move(shown), maxBytes);
  pending_.push_back(std::move(p));
}

AssetFiles::Result AssetFiles::ReadNow(std::string_view relative, size_t maxBytes) const {
  std::string full = Resolve(relative);
  if (full.empty()) return Failure("Couldn't open " + std::string(relative));
  return ReadAssetFile(full, relative, maxBytes);
}

void AssetFiles::ResumeRoutines() {
  if (pending_.empty()) return;
  // Reads started before this frame are due. A healthy read has finished long before; the short
  // wait only makes its frame the same on every run. Reads started during this frame wait for the
  // next.
  const int now = Frame();
  // One deadline for all due reads: if the first takes 200 of 250 ms, the next can wait 50.
  const auto until = std::chrono::steady_clock::now() + dueWait_;
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    bool ready = false;
    if (it->frame < now) {
      const auto wait =
          it->waited ? std::chrono::steady_clock::duration::zero() : until - std::chrono::steady_clock::now();
      it->waited = true;
      ready =
          it->result.wait_for(std::max(wait, std::chrono::steady_clock::duration::zero())) == std::future_status::ready;
    }
    if (ready) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Callbacks run after the walk, because one that calls ReadAsync appends to pending_ and would
  // invalidate the iterator.
  for (auto& p : due) {
    Result r = p.result.get();
    if (p.done) p.done(r);
  }
}

}  // namespace lull
