// Files written into folders lull shares with others: what is planted there (symbolic links at the
// target or at a temporary's name, FIFOs, folders) is never followed, opened for writing or turned
// into a regular file, a private file stays private, and nothing is left behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/safe_file_writer.h"
#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  ::lstat(p.c_str(), &st);
  return st.st_mode;
}

// A shared folder as another user leaves it: a victim file outside the folder and whatever the
// case plants inside, the export's name being "diary.json".
struct Shared {
  ScratchDir scratch{"shared"};
  fs::path dir = scratch.file("shared");
  fs::path victim = scratch.file("victim.txt");
  fs::path target = dir / "diary.json";
  Shared() {
    fs::create_directories(dir);
    Write(victim, "the victim's own text");
  }
};

// A writer whose first temporary names are the ones given, then random-looking ones of its own.
SafeFileWriter WriterNaming(std::vector<std::string> first) {
  auto names = std::make_shared<std::vector<std::string>>(std::move(first));
  auto n = std::make_shared<int>(0);
  return SafeFileWriter([names, n](std::string_view target) {
    if (!names->empty()) {
      std::string name = names->front();
      names->erase(names->begin());
      return name;
    }
    std::string name(".fresh-");
    name += std::to_string((*n)++);
    name.append(target);
    return name;
  });
}

TEST(SafeFileWriter, ReplaceRefusesWhatIsNotTheUsersFileAndFollowsNothing) {
  struct Case {
    const char* name;
    std::function<void(const Shared&)> plant;
    std::vector<std::string> temporaryNames;  // handed to the writer first
    bool written;
    const char* refusal;  // in the one line, when refused
    mode_t mode;          // of the written file
  };
  const ::mode_t oldMask = ::umask(022);
  const std::vector<Case> cases = {
      {"nothing there: the umask's mode", [](const Shared&) {}, {}, true, "", 0644},
      {"a private file stays private",
       [](const Shared& s) {
         Write(s.target, "old");
         ::chmod(s.target.c_str(), 0600);
       },
       {},
       true,
       "",
       0600},
      {"a group-readable file keeps its bits",
       [](const Shared& s) {
         Write(s.target, "old");
         ::chmod(s.target.c_str(), 0640);
       },
       {},
       true,
       "",
       0640},
      // The attack that worked: a link at the old fixed temporary name.
      {"a symlink planted at diary.json.part",
       [](const Shared& s) { fs::create_symlink(s.victim, s.dir / "diary.json.part"); },
       {},
       true,
       "",
       0644},
      {"a symlink planted at the temporary's name",
       [](const Shared& s) { fs::create_symlink(s.victim, s.dir / ".planted"); },
       {".planted"},
       true,
       "",
       0644},
      {"a dangling symlink planted at the temporary's name",
       [](const Shared& s) { fs::create_symlink(s.dir / "nowhere", s.dir / ".planted"); },
       {".planted"},
       true,
       "",
       0644},
      {"a symlink at the target",
       [](const Shared& s) { fs::create_symlink(s.victim, s.target); },
       {},
       false,
       "a symbolic link is in its place",
       0},
      {"a FIFO at the target",
       [](const Shared& s) { ::mkfifo(s.target.c_str(), 0644); },
       {},
       false,
       "a FIFO is in its place",
       0},
      {"a folder at the target",
       [](const Shared& s) { fs::create_directory(s.target); },
       {},
       false,
       "a folder is in its place",
       0},
      {"a device at the target",
       [](const Shared& s) {
         if (::mknod(s.target.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)  // /dev/null's numbers
           ::mkfifo(s.target.c_str(), 0644);                                 // unprivileged: still not a file
       },
       {},
       false,
       "is in its place, not a regular file",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shared s;
    c.plant(s);
    const std::set<std::string> before = Names(s.dir);
    const mode_t plantedType = ModeOf(s.target) & S_IFMT;
    const SafeFileWriter::Result r = WriterNaming(c.temporaryNames).Replace(s.target.string(), "[the diary]");
    EXPECT_EQ(Read(s.victim), "the victim's own text") << "nothing is written through a planted link";
    if (c.written) {
      ASSERT_TRUE(r.ok) << r.error;
      EXPECT_EQ(ModeOf(s.target) & S_IFMT, static_cast<mode_t>(S_IFREG)) << "the target is a file, not a link";
      EXPECT_EQ(Read(s.target), "[the diary]");
      EXPECT_EQ(ModeOf(s.target) & 07777, c.mode);
      std::set<std::string> expected = before;
      expected.insert("diary.json");
      EXPECT_EQ(Names(s.dir), expected) << "no temporary is left, nothing planted is touched";
    } else {
      EXPECT_FALSE(r.ok);
      EXPECT_NE(r.error.find(s.target.string()), std::string::npos) << r.error;
      EXPECT_NE(r.error.find(c.refusal), std::string::npos) << r.error;
      EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line";
      EXPECT_EQ(ModeOf(s.target) & S_IFMT, plantedType) << "what is there stays what it was";
      EXPECT_EQ(Names(s.dir), before);
    }
  }
  ::umask(oldMask);
}

// Replacing is a rename: the other name of a hard-linked file keeps the old text (the atomic
// replace's price), and a file linked in from elsewhere is never overwritten through the link.
TEST(SafeFileWriter, ReplaceLeavesAHardLinkedFileAsItWas) {
  Shared s;
  fs::create_hard_link(s.victim, s.target);
  const SafeFileWriter::Result r = SafeFileWriter().Replace(s.target.string(), "[the diary]");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Read(s.target), "[the diary]");
  EXPECT_EQ(Read(s.victim), "the victim's own text");
  EXPECT_EQ(fs::hard_link_count(s.victim), 1u);
}

TEST(SafeFileWriter, AFailureNamesTheFileAndTheSystemsReason) {
  Shared s;
  const fs::path missing = s.dir / "no such folder" / "diary.json";
  SafeFileWriter::Result r = SafeFileWriter().Replace(missing.string(), "x");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find(missing.string()), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("No such file or directory"), std::string::npos) << r.error;

  // A folder that is a file: the reason is the system's, never "Success".
  Write(s.dir / "plain", "x");
  r = SafeFileWriter().Replace((s.dir / "plain" / "diary.json").string(), "x");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("Not a directory"), std::string::npos) << r.error;
  EXPECT_EQ(r.error.find("Success"), std::string::npos) << r.error;

  // A full disk: a small file system of its own, where the system lets this test make one.
  const fs::path small = s.dir / "small";
  fs::create_directories(small);
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=16k") == 0) {
    Write(small / "diary.json", "the diary before");
    r = SafeFileWriter().Replace((small / "diary.json").string(), std::string(256 * 1024, 'x'));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("No space left on device"), std::string::npos) << r.error;
    EXPECT_EQ(Read(small / "diary.json"), "the diary before");
    EXPECT_EQ(Names(small), std::set<std::string>{"diary.json"}) << "the temporary goes";
    ::umount2(small.c_str(), MNT_DETACH);
  }
}

TEST(SafeFileWriter, ANewFileNeverReplacesOneThere) {
  const ScratchDir scratch("newfile");
  const fs::path dir = scratch.file("Documents");
  const SafeFileWriter writer;
  const SafeFileWriter::Result first = writer.CreateNew(dir.string(), "lull-diary-2026-01-03.json", "one");
  ASSERT_EQ(first.path, (dir / "lull-diary-2026-01-03.json").string()) << first.error;
  const SafeFileWriter::Result second = writer.CreateNew(dir.string(), "lull-diary-2026-01-03.json", "two");
  ASSERT_EQ(second.path, (dir / "lull-diary-2026-01-03-2.json").string()) << second.error;
  EXPECT_EQ(Read(first.path), "one");
  EXPECT_EQ(Read(second.path), "two");
  size_t files = 0;
  for (auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 2u) << "no temporary file is left behind";

  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(dir.c_str(), W_OK) != 0) {  // root writes anyway
    const SafeFileWriter::Result refused = writer.CreateNew(dir.string(), "x.json", "three");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("Permission denied"), std::string::npos) << refused.error;
  }
  fs::permissions(dir, fs::perms::owner_all);
}

// The in-app save into the documents folder: whatever holds a name (a planted link, a FIFO, a
// folder) keeps it, and the diary takes the next free name.
TEST(SafeFileWriter, ANewFileGoesBesideWhatIsPlanted) {
  struct Case {
    const char* name;
    std::function<void(const Shared&, const fs::path& wanted)> plant;
    std::vector<std::string> temporaryNames;
    const char* written;  // the name the diary gets
  };
  const std::vector<Case> cases = {
      {"a symlink at the name",
       [](const Shared& s, const fs::path& w) { fs::create_symlink(s.victim, w); },
       {},
       "d-2.json"},
      {"a symlink at the old temporary's name",
       [](const Shared& s, const fs::path&) { fs::create_symlink(s.victim, s.dir / ".d.json.part"); },
       {".d.json.part"},
       "d.json"},
      {"a FIFO at the name", [](const Shared&, const fs::path& w) { ::mkfifo(w.c_str(), 0644); }, {}, "d-2.json"},
      {"a folder at the name and at -2",
       [](const Shared& s, const fs::path& w) {
         fs::create_directory(w);
         fs::create_directory(s.dir / "d-2.json");
       },
       {},
       "d-3.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shared s;
    const fs::path wanted = s.dir / "d.json";
    c.plant(s, wanted);
    const std::set<std::string> before = Names(s.dir);
    const SafeFileWriter::Result r = WriterNaming(c.temporaryNames).CreateNew(s.dir.string(), "d.json", "[diary]");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.path, (s.dir / c.written).string());
    EXPECT_EQ(Read(r.path), "[diary]");
    EXPECT_EQ(Read(s.victim), "the victim's own text");
    std::set<std::string> expected = before;
    expected.insert(c.written);
    EXPECT_EQ(Names(s.dir), expected);
  }
}

TEST(SafeFileWriter, ALogLineIsAppendedOnlyToARegularFile) {
  struct Case {
    const char* name;
    std::function<void(const Shared&, const fs::path& log)> plant;
    const char* refusal;  // empty: appended
  };
  const std::vector<Case> cases = {
      {"nothing there yet", [](const Shared&, const fs::path&) {}, ""},
      {"a log with lines", [](const Shared&, const fs::path& log) { Write(log, "{\"a\":1}\n"); }, ""},
      {"a symlink", [](const Shared& s, const fs::path& log) { fs::create_symlink(s.victim, log); },
       "a symbolic link is in its place"},
      {"a FIFO nobody reads", [](const Shared&, const fs::path& log) { ::mkfifo(log.c_str(), 0600); },
       "a FIFO is in its place"},
      {"a folder", [](const Shared&, const fs::path& log) { fs::create_directory(log); }, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shared s;
    const fs::path log = s.dir / "state" / "analytics.jsonl";
    fs::create_directories(log.parent_path());
    c.plant(s, log);
    const bool existed = fs::is_regular_file(log);
    const std::string before = existed ? Read(log) : "";
    const SafeFileWriter::Result r = SafeFileWriter::AppendLine(log.string(), "{\"event\":\"x\"}");
    EXPECT_EQ(Read(s.victim), "the victim's own text");
    if (*c.refusal == '\0') {
      ASSERT_TRUE(r.ok) << r.error;
      EXPECT_EQ(Read(log), before + "{\"event\":\"x\"}\n");
      if (!existed) {
        EXPECT_EQ(ModeOf(log) & 077, 0u) << "usage events are the user's alone";
      }
    } else {
      EXPECT_FALSE(r.ok);
      EXPECT_NE(r.error.find(log.string()), std::string::npos) << r.error;
      EXPECT_NE(r.error.find(c.refusal), std::string::npos) << r.error;
    }
  }
}

// A FIFO with a reader opens without waiting; it is refused all the same, and the reader gets
// nothing.
TEST(SafeFileWriter, ALogLineIsNotWrittenIntoAFifoThatIsRead) {
  Shared s;
  const fs::path log = s.dir / "crashes.jsonl";
  ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
  const int reader = ::open(log.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const SafeFileWriter::Result r = SafeFileWriter::AppendLine(log.string(), "{}");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("a FIFO is in its place"), std::string::npos) << r.error;
  char c;
  EXPECT_LE(::read(reader, &c, 1), 0);
  ::close(reader);
}

}  // namespace
}  // namespace lull
