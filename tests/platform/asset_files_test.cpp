// Reads of the shipped folder: only regular files are read, their size is checked before reading and
// the read stops at the limit, and no read holds up the frame loop. A shipped folder can hold
// anything a user or a package put there: a FIFO, a link to a device, a file that claims one size
// and holds another.
#include "platform/services/asset_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/scene/engine.h"
#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

namespace fs = std::filesystem;

class TempFolder {
 public:
  std::string Path(const std::string& name) const { return dir_.file(name).string(); }
  std::string root() const { return dir_.path().string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

 private:
  testing::ScratchDir dir_{"assets"};
};

// Should a read ever wait for a writer of the FIFO, this opens and closes the writing end after a
// few seconds, so the wait ends in a failed expectation instead of a test that never returns.
class FifoRescue {
 public:
  explicit FifoRescue(std::string fifo)
      : thread_([this, fifo = std::move(fifo)] {
          const auto start = std::chrono::steady_clock::now();
          while (!done_) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) {
              const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
        }) {}
  ~FifoRescue() {
    done_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

TEST(AssetFilesTest, OnlyRegularFilesWithinTheLimitAreReadAndNoneHoldsUpAFrameWhateverTheReader) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo(folder.Path("fifo.xml").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", folder.Path("zero.xml"));
  // A file that claims 0 bytes and holds more than the limit below.
  fs::create_symlink("/proc/self/status", folder.Path("status.xml"));
  fs::create_directory(folder.Path("folder.xml"));
  folder.Write("big.xml", std::string(5000, 'b'));
  folder.Write("exact.xml", std::string(1000, 'e'));
  folder.Write("empty.xml", "");
  FifoRescue rescue(folder.Path("fifo.xml"));

  struct Case {
    const char* name;
    bool ok;
    bool tooLarge;
    uint64_t size;      // checked when tooLarge; 0: only that it is over the limit
    const char* error;  // a fragment, when !ok
    size_t bytes;       // when ok
  };
  const Case cases[] = {
      {"fifo.xml", false, false, 0, "Couldn't open fifo.xml (not a regular file)", 0},
      {"zero.xml", false, false, 0, "Couldn't open zero.xml (not a regular file)", 0},
      {"folder.xml", false, false, 0, "Couldn't open folder.xml (not a regular file)", 0},
      {"status.xml", false, true, 0, "Couldn't open status.xml (", 0},
      {"big.xml", false, true, 5000, "Couldn't open big.xml (5000 bytes, more than the 1000", 0},
      {"missing.xml", false, false, 0, "Couldn't open missing.xml", 0},
      {"exact.xml", true, false, 0, "", 1000},
      {"empty.xml", true, false, 0, "", 0},
  };
  constexpr size_t kLimit = 1000;

  // The same rules whichever way the backend runs a read: on a worker (the desktop) or at once
  // (a page's one thread).
  for (const bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "read at once" : "read on a worker");
    EngineServices services;
    services.assetsRoot = folder.root();
    if (immediate) services.assetReader = std::make_unique<ImmediateAssetReader>();
    Engine engine(std::move(services));
    engine.CreateEmptyScene();
    engine.ActivateScene();
    engine.Frame(1.f / 60);
    std::vector<std::optional<AssetFiles::Result>> results(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
      engine.files().ReadAsync(
          cases[i].name, [&results, i](const AssetFiles::Result& r) { results[i] = r; }, kLimit);
    }
    engine.Frame(1.f / 60);  // the frame after the one that started them
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(c.name);
      ASSERT_TRUE(results[i].has_value());
      const AssetFiles::Result& r = *results[i];
      EXPECT_EQ(r.ok, c.ok);
      EXPECT_EQ(r.tooLarge, c.tooLarge);
      if (c.ok) {
        EXPECT_EQ(r.bytes.size(), c.bytes);
        EXPECT_EQ(r.error, "");
      } else {
        EXPECT_TRUE(r.bytes.empty());
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
      }
      if (c.tooLarge) {
        EXPECT_GT(r.size, kLimit);
        if (c.size != 0) {
          EXPECT_EQ(r.size, c.size);
        }
      }
    }
    EXPECT_FALSE(engine.files().busy());
    for (int i = 0; i < 10; ++i) engine.Frame(1.f / 60);
    EXPECT_EQ(engine.time().frameCount(), 12);
  }
}

TEST(AssetFilesTest, ReadNowKeepsTheSameRules) {
  TempFolder folder;
  fs::create_symlink("/dev/zero", folder.Path("zero.vert"));
  folder.Write("big.vert", std::string(5000, 'b'));
  folder.Write("small.vert", "void main() {}");
  AssetFiles files(folder.root());
  EXPECT_EQ(files.ReadNow("zero.vert").error, "Couldn't open zero.vert (not a regular file)");
  AssetFiles::Result big = files.ReadNow("big.vert", 100);
  EXPECT_FALSE(big.ok);
  EXPECT_TRUE(big.tooLarge);
  EXPECT_EQ(big.size, 5000u);
  EXPECT_TRUE(files.ReadNow("big.vert").ok);  // the default limit is far above
  EXPECT_EQ(files.ReadNow("small.vert").bytes, "void main() {}");
}

}  // namespace
}  // namespace lull
