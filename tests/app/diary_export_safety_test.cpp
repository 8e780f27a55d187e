// `lull --export` into a folder others can write, as the attacks on it were made: what another user
// plants there (a link at the old temporary's name or at the target, a FIFO, a device, a folder)
// is neither followed nor turned into a regular file, a private export stays private, and every
// refusal is one line naming the file, with exit status 2.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/scenario_files.h"
#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

#ifdef LULL_BINARY
namespace fs = std::filesystem;
using testing_app::RunProgram;

std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  ::lstat(p.c_str(), &st);
  return st.st_mode;
}

TEST(DiaryExportSafety, NothingPlantedInTheFolderIsFollowedOrReplaced) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& shared, const fs::path& victim)> plant;
    int status;
    const char* said;  // in the one line
    mode_t mode;       // of the export, when written
  };
  const std::vector<Case> cases = {
      {"the planted diary.json.part",
       [](const fs::path& d, const fs::path& v) { fs::create_symlink(v, d / "diary.json.part"); }, 0,
       "lull: wrote 1 session to", 0644},
      {"a private export stays private",
       [](const fs::path& d, const fs::path&) {
         std::ofstream(d / "diary.json") << "[]";
         fs::permissions(d / "diary.json", fs::perms::owner_read | fs::perms::owner_write);
       },
       0, "lull: wrote 1 session to", 0600},
      {"a symlink at the name", [](const fs::path& d, const fs::path& v) { fs::create_symlink(v, d / "diary.json"); },
       2, "diary.json: refused: a symbolic link is in its place", 0},
      {"a FIFO at the name", [](const fs::path& d, const fs::path&) { ::mkfifo((d / "diary.json").c_str(), 0644); }, 2,
       "diary.json: refused: a FIFO is in its place", 0},
      {"a device at the name",
       [](const fs::path& d, const fs::path&) {
         if (::mknod((d / "diary.json").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
           ::mkfifo((d / "diary.json").c_str(), 0644);
       },
       2, "diary.json: refused: a", 0},
      {"a folder at the name", [](const fs::path& d, const fs::path&) { fs::create_directory(d / "diary.json"); }, 2,
       "diary.json: refused: a folder is in its place", 0},
  };
  const mode_t oldMask = ::umask(022);  // the program inherits it: a new export is 0644
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::ScratchDir scratch("export-shared");
    const fs::path shared = scratch.file("shared"), victim = scratch.file("victim.txt");
    fs::create_directories(shared);
    std::ofstream(victim) << "the victim's own text";
    // The export only reads a store that is there: one session imported first.
    const fs::path seed = scratch.file("seed.json");
    std::ofstream(seed) << R"({"lull_diary": 1, "sessions": [{"start": "2026-12-01T08:00:00.000Z",
        "end": "2026-12-01T08:01:00.000Z", "seconds": 60, "size": 20, "difficulty": "id_difficulty_medium",
        "difficulty_value": 0.5, "min_speed": 0.8, "max_speed": 6.5, "length_minutes": 10,
        "length_reached": false, "guided": true}]})";
    ASSERT_EQ(RunProgram("--data-dir '" + scratch.file("data").string() + "' --import '" + seed.string() + "'").first,
              0);
    c.plant(shared, victim);
    const mode_t before = ModeOf(shared / "diary.json") & S_IFMT;
    const auto [status, out] = RunProgram("--data-dir '" + scratch.file("data").string() + "' --export '" +
                                          (shared / "diary.json").string() + "'");
    EXPECT_EQ(status, c.status) << out;
    EXPECT_NE(out.find(c.said), std::string::npos) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
    EXPECT_EQ(Read(victim), "the victim's own text");
    if (c.status == 0) {
      EXPECT_EQ(ModeOf(shared / "diary.json") & S_IFMT, static_cast<mode_t>(S_IFREG));
      EXPECT_EQ(ModeOf(shared / "diary.json") & 0777, c.mode);
      EXPECT_NE(Read(shared / "diary.json").find("lull_diary"), std::string::npos);
    } else {
      EXPECT_EQ(ModeOf(shared / "diary.json") & S_IFMT, before) << "left as it was";
    }
  }
  ::umask(oldMask);
}
#endif

}  // namespace
}  // namespace lull
