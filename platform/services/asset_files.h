// Reads files of the shipped folder (assets/) asynchronously: a read started in one frame completes on
// the main thread at step 4 of a later frame. Paths are relative to the folder and may not leave it.
//
// Only regular files are read (a FIFO or a device in the folder fails at once instead of blocking a
// reader), a file's size is checked before any byte is read and the read never takes more than the
// limit the caller gives. A frame waits for a due read at most dueWait (so healthy reads land in the
// frame after they started and runs repeat frame for frame); a read that takes longer is delivered
// in the first later frame in which it has finished, and the frame loop never stalls on it. How a
// read runs (a worker, or at once) is the backend's AssetReader; a worker per read by default.
//
// Public surface: AssetFiles (Resolve, ReadAsync, ReadNow, ResumeRoutines, busy, SetDueWait,
// kMaxReadBytes), AssetFiles::Result.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lull {

class Time;
class AssetReader;

class AssetFiles {
 public:
  // The largest file a read takes unless its caller sets another limit: the size of the largest
  // shipped picture several times over.
  static constexpr size_t kMaxReadBytes = 16u * 1024u * 1024u;

  struct Result {
    bool ok = false;
    std::string bytes;
    std::string error;  // "Couldn't open <path>" style text when !ok
    // Set when the file held more than the read's limit; `size` is what it held (the size the
    // file claims, or the bytes seen when the read ran past the limit). Nothing is kept of it.
    bool tooLarge = false;
    uint64_t size = 0;
  };
  using Callback = std::function<void(const Result&)>;

  // `reader` runs the reads; null: a worker thread per read (ThreadAssetReader).
  explicit AssetFiles(std::string root = {}, std::unique_ptr<AssetReader> reader = nullptr);
  // Never waits for a read still running: its result is simply dropped.
  ~AssetFiles();

  const std::string& root() const { return root_; }
  void SetRoot(std::string root) { root_ = std::move(root); }
  // The full path of a relative asset path, or empty when the path is absolute or climbs out.
  std::string Resolve(std::string_view relative) const;

  void ReadAsync(std::string_view relative, Callback done, size_t maxBytes = kMaxReadBytes);
  // Synchronous read for start-up data (shaders, fonts) outside a running frame.
  Result ReadNow(std::string_view relative, size_t maxBytes = kMaxReadBytes) const;
  // Step 4: delivers the reads started before this frame that have finished, waiting for them
  // together at most dueWait the first time they are due.
  void ResumeRoutines();
  bool busy() const { return !pending_.empty(); }
  void SetClock(const Time* t) { clock_ = t; }
  void SetDueWait(std::chrono::milliseconds wait) { dueWait_ = wait; }

 private:
  struct Pending {
    std::future<Result> result;
    Callback done;
    int frame;            // the frame it was started in
    bool waited = false;  // a frame has already waited for it once
  };
  int Frame() const;
  const Time* clock_ = nullptr;
  std::string root_;
  std::unique_ptr<AssetReader> reader_;
  std::vector<Pending> pending_;
  std::chrono::milliseconds dueWait_{250};
};

}  // namespace lull
