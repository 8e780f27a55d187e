// Stores that cannot be used as they are: a damaged file is moved aside and a new store keeps the
// sessions that follow; a file that cannot be written is still read, and no write to it counts as
// saved.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "platform/services/settings_store.h"
#include "platform/text/regex.h"
#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// A fresh folder per case inside the test's scratch folder: moved-aside files of one case never
// meet another's.
fs::path CaseDir(const ScratchDir& scratch, const std::string& name) {
  const fs::path dir = scratch.file(name);
  fs::create_directories(dir);
  return dir;
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the caller opens a store on it. Whatever the file held before is dropped.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A xorshift generator with a fixed seed, so the bytes are the same on each run and a failure can
// be repeated. The seed must not be zero, or the state would stay zero. The first byte comes out
// as 0x63 ('c'), while an SQLite file starts with 'S', so the result cannot pass for a database
// header.
std::string Garbage(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 2463534242u;
  for (char& c : s) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = static_cast<char>(x);
  }
  return s;
}

// A failed ASSERT leaves this helper but not the test that called it, so the caller has to look at
// HasFatalFailure itself. A failing statement is a non-fatal EXPECT, so the message is still freed
// and the connection closed.
void Sql(const fs::path& p, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

// A store of many rows, so its table spans many pages of the file.
void ManyRows(const fs::path& p) {
  // The values alone come to 400 * 300 = 120000 bytes, about 29 pages of 4096. The cases that cut
  // the file in half or overwrite its fourth page depend on that size. The batch is declared after
  // the store, so it ends first, while the store is still there.
  SettingsStore s(p.string());
  SettingsStore::Batch batch(s);
  for (int i = 0; i < 400; ++i)
    s.SetString("row" + std::to_string(i), std::string(300, static_cast<char>('a' + i % 26)));
  s.SetInt("count", 7);
}

// Counts a damaged store once: its -wal and -shm files carry the same mark in their names and are
// left out. A folder that was moved aside counts like a file.
std::vector<fs::path> MovedAside(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".damaged-") != std::string::npos &&
        e.path().filename().string().find("-wal") == std::string::npos &&
        e.path().filename().string().find("-shm") == std::string::npos)
      out.push_back(e.path());
  return out;
}

TEST(SettingsStoreDamageTest, ADamagedFileIsMovedAsideAndANewStoreKeepsLaterWrites) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    bool companions;  // the damaged file had -wal and -shm beside it
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const fs::path& p) {
         WriteBytes(p, Garbage(8192));
         WriteBytes(p.string() + "-wal", Garbage(4096));
         WriteBytes(p.string() + "-shm", Garbage(32768));
       },
       true},
      {"a truncated file",
       [](const fs::path& p) {
         ManyRows(p);
         // The start of the file stays as it was, header included, so the damage is in the missing
         // second half rather than in an unreadable first page.
         fs::resize_file(p, fs::file_size(p) / 2);
       },
       false},
      {"a page overwritten",
       [](const fs::path& p) {
         ManyRows(p);
         // Opening with both in and out keeps the existing content; an output stream alone would
         // empty the file first.
         std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
         // Byte 12288 is where the fourth 4096-byte page begins, so the header in the first page
         // is untouched.
         f.seekp(3 * 4096);
         const std::string g = Garbage(4096);
         f.write(g.data(), static_cast<std::streamsize>(g.size()));
       },
       false},
      {"a prefs table with other columns",
       [](const fs::path& p) {
         // SQLite finds nothing wrong with this file; it is the column names that differ from key,
         // type and value.
         Sql(p, "CREATE TABLE prefs (name TEXT PRIMARY KEY, data BLOB); INSERT INTO prefs VALUES ('count', 7);");
       },
       false},
      {"a prefs table without its primary key",
       [](const fs::path& p) {
         // The columns are right, but key is not unique. SQLite refuses an upsert with ON
         // CONFLICT(key) on such a table, so rows could be read but not updated that way.
         Sql(p,
             "CREATE TABLE prefs (key TEXT, type INTEGER NOT NULL, value); INSERT INTO prefs VALUES ('count', 0, 7);");
       },
       false},
      {"a folder in its place",
       [](const fs::path& p) {
         // Creating the subfolder makes settings.db itself a folder, and one with content, so it
         // cannot be removed like an empty one.
         fs::create_directories(p / "inside");
         WriteBytes(p / "inside" / "note.txt", "kept");
       },
       false},
  };
  // The whole name must match, with nothing after the Z. That holds because each case has its own
  // folder, so no earlier file has already taken the name.
  const Regex dated(R"(settings\.db\.damaged-[0-9]{8}T[0-9]{6}Z)");
  ASSERT_TRUE(dated.Ok());
  const ScratchDir scratch("damage");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The index keeps the folders apart where the shortened names are equal: both prefs cases are
    // cut to "a prefs tabl" and become "a prefs tabl3" and "a prefs tabl4".
    const fs::path dir = CaseDir(scratch, std::string(c.name).substr(0, 12) + std::to_string(&c - cases));
    const fs::path path = dir / "settings.db";
    c.damage(path);
    // Sql can fail fatally inside the damage function, which returns from that helper alone;
    // without this check the test would go on with a file that was never prepared.
    if (::testing::Test::HasFatalFailure()) return;
    {
      SettingsStore s(path.string());
      EXPECT_TRUE(s.ok()) << s.error();
      // The checks below need the path of the moved file, so this case ends here and the next one
      // still runs.
      if (s.movedAside().empty()) {
        ADD_FAILURE() << "nothing was moved aside";
        continue;
      }
      EXPECT_TRUE(dated.FullMatch(fs::path(s.movedAside()).filename().string())) << s.movedAside();
      EXPECT_TRUE(fs::exists(s.movedAside()));
      EXPECT_NE(s.warning().find(s.movedAside()), std::string::npos) << s.warning();
      if (c.companions) {
        EXPECT_TRUE(fs::exists(s.movedAside() + "-wal"));
        EXPECT_TRUE(fs::exists(s.movedAside() + "-shm"));
      }
      // Several of the damaged files held a count of 7; finding no key shows that nothing was
      // carried over from them.
      EXPECT_FALSE(s.HasKey("count")) << "a new store starts empty";
      s.SetInt("count", 1);
      EXPECT_FALSE(s.writesFailing()) << s.writeError();
      EXPECT_TRUE(s.IsCommitted(s.lastWrite()));
    }
    // The first store is closed by now, so the 1 read below comes from the file and not from
    // memory.
    SettingsStore again(path.string());
    EXPECT_TRUE(again.ok()) << again.error();
    EXPECT_TRUE(again.movedAside().empty()) << "the new store is sound: " << again.movedAside();
    EXPECT_EQ(again.GetInt("count"), 1);
    // Still one after two opens: the second open moved nothing.
    EXPECT_EQ(MovedAside(dir).size(), 1u);
  }
}

// The time in the name has whole seconds, so two opens this close together usually get the same
// stamp. The second file must then take a different name, or it would replace the first; finding
// two files at the end shows that both were kept.
TEST(SettingsStoreDamageTest, ASecondDamagedFileTheSameSecondGetsItsOwnName) {
  const ScratchDir scratch("damage");
  const fs::path dir = CaseDir(scratch, "twice");
  const fs::path path = dir / "settings.db";
  WriteBytes(path, Garbage(4096));
  std::string first;
  {
    SettingsStore s(path.string());
    first = s.movedAside();
  }
  WriteBytes(path, Garbage(4096));
  SettingsStore s(path.string());
  ASSERT_FALSE(s.movedAside().empty());
  EXPECT_NE(s.movedAside(), first);
  EXPECT_EQ(MovedAside(dir).size(), 2u);
}

// Runs in a child process (it changes its user and its file size limit): every failed expectation
// is written to stderr and makes the child exit with 1.
struct ChildChecks {
  bool ok = true;
  // Goes on after a failure, so one run of the child reports each check that failed. The parent
  // sees just the exit code, which is taken from ok.
  void operator()(bool cond, const std::string& what) {
    if (!cond) {
      std::fprintf(stderr, "FAILED: %s\n", what.c_str());
      ok = false;
    }
  }
};

TEST(SettingsStoreDamageTest, AStoreThatCannotBeWrittenIsReadAndNothingCountsAsSaved) {
  // The program opens a folder whose lock it cannot make (a read-only folder) without write access.
  enum class Kind { ReadOnlyFolder, ReadOnlyFolderUnlocked, ReadOnlyFile, FullAtOpen, FullAfterOpen };
  struct Case {
    const char* name;
    Kind kind;
  };
  const Case cases[] = {
      {"a read-only folder", Kind::ReadOnlyFolder},
      {"a read-only folder, opened without its lock", Kind::ReadOnlyFolderUnlocked},
      {"a read-only file", Kind::ReadOnlyFile},
      {"a disk full when the store opens", Kind::FullAtOpen},
      {"a disk that fills after the store opened", Kind::FullAfterOpen},
  };
  const ScratchDir scratch("damage");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = CaseDir(scratch, "unwritable" + std::to_string(static_cast<int>(c.kind)));
    const fs::path path = dir / "settings.db";
    {
      SettingsStore s(path.string());
      SettingsStore::Batch batch(s);
      s.SetInt("count", 7);
      s.SetFloat("totalTime", 90);
    }
    // SQLite removes the -wal file when the last connection closes cleanly. One left here would
    // mean that 7 and 90 might not be in settings.db itself, which is what the child has to read.
    ASSERT_FALSE(fs::exists(path.string() + "-wal")) << "closed cleanly";
    // The child may run as another user, who must be able to pass through the parent folder to
    // reach the case's own.
    fs::permissions(dir.parent_path(), fs::perms::all);
    if (c.kind == Kind::ReadOnlyFolder || c.kind == Kind::ReadOnlyFolderUnlocked) {
      // Read and execute let the child list the folder and open the file, but not create anything
      // beside it, such as a lock, -wal or -shm file.
      fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    } else if (c.kind == Kind::ReadOnlyFile) {
      // The folder is opened to all so that the file's own mode is the one thing refusing the
      // write.
      fs::permissions(dir, fs::perms::all);
      fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    // The changes of user and file size limit stay in the child, so the parent can go on to the
    // next case. The empty pattern accepts any stderr output; the exit code decides.
    EXPECT_EXIT(
        {
          ChildChecks check;
          // Permissions bind an ordinary user only.
          const bool readOnly =
              c.kind == Kind::ReadOnlyFolder || c.kind == Kind::ReadOnlyFolderUnlocked || c.kind == Kind::ReadOnlyFile;
          if (readOnly && geteuid() == 0) {
            // The group goes first: once the user is no longer root, the process may not change
            // its group.
            check(setgid(65534) == 0 && setuid(65534) == 0, "dropping to an ordinary user");
          }
          // Past this size no file grows, as on a disk with no room left.
          auto fillTheDisk = [&] {
            // By default this signal ends the process. Ignored, a write past the limit returns an
            // error instead, which the store can report.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = 1024;
            check(setrlimit(RLIMIT_FSIZE, &limit) == 0, "limiting file sizes");
          };
          if (c.kind == Kind::FullAtOpen) fillTheDisk();
          auto s = std::make_unique<SettingsStore>(path.string(), c.kind == Kind::ReadOnlyFolderUnlocked
                                                                      ? SettingsStore::Access::ReadOnly
                                                                      : SettingsStore::Access::ReadWrite);
          if (c.kind == Kind::FullAfterOpen) fillTheDisk();
          check(s->ok(), "opens: " + s->error());
          check(s->GetInt("count") == 7, "the stored count is read: " + std::to_string(s->GetInt("count")));
          check(s->GetFloat("totalTime") == 90, "the stored time is read");
          check(!s->writesFailing(), "nothing is unsaved before a write");
          s->SetInt("count", 8);
          s->SetFloat("totalTime", 100);
          check(s->GetInt("count") == 8, "the mirror has the write");
          check(s->writesFailing(), "the write is failing");
          check(!s->writeError().empty(), "the failure is named");
          check(!s->IsCommitted(s->lastWrite()), "the write is not counted as saved");
          s->Poll(0);
          s->Poll(5);
          check(s->writesFailing() && !s->IsCommitted(s->lastWrite()), "a retry does not count it as saved");
          s.reset();
          // Straight out: the parent judges the file, and a leak check has no place in a child that
          // changed its user.
          _exit(check.ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Gives back write access before the store is reopened for writing, and lets the scratch
    // folder be cleared.
    fs::permissions(dir, fs::perms::all);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(MovedAside(dir).empty()) << "a sound file is never moved aside";
    SettingsStore reopened(path.string());
    EXPECT_TRUE(reopened.movedAside().empty());
    // The child's 8 reached its in-memory mirror but not the file, so the 7 stored at the start is
    // read back.
    EXPECT_EQ(reopened.GetInt("count"), 7) << "the file holds what it held";
  }
}

}  // namespace
}  // namespace lull
