// Reads files of the shipped folder (assets/) asynchronously: a read started in one frame completes on
// the main thread at step 4 of a later frame. Paths are relative to the folder and may not leave it.
#pragma once

#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <vector>

namespace lull {

class Time;

class AssetFiles {
 public:
  struct Result {
    bool ok = false;
    std::string bytes;
    std::string error;  // "Couldn't open <path>" style text when !ok
  };
  using Callback = std::function<void(const Result&)>;

  explicit AssetFiles(std::string root = {}) : root_(std::move(root)) {}
  ~AssetFiles();

  const std::string& root() const { return root_; }
  void SetRoot(std::string root) { root_ = std::move(root); }
  // The full path of a relative asset path, or empty when the path is absolute or climbs out.
  std::string Resolve(std::string_view relative) const;

  void ReadAsync(std::string_view relative, Callback done);
  // Synchronous read for start-up data (shaders, fonts) outside a running frame.
  Result ReadNow(std::string_view relative) const;
  // Step 4: delivers every read started before this frame.
  void ResumeRoutines();
  bool busy() const { return !pending_.empty(); }
  void SetClock(const Time* t) { clock_ = t; }

 private:
  struct Pending {
    std::future<Result> result;
    Callback done;
    int frame;  // the frame it was started in
  };
  int Frame() const;
  const Time* clock_ = nullptr;
  std::string root_;
  std::vector<Pending> pending_;
};

}  // namespace lull
