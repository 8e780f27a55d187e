// The desktop program quits on SIGTERM and SIGINT, at any moment of its start and also while its
// language file cannot be read (the shipped folder's german.xml is a FIFO that nobody writes); and no
// FIFO in the place of a file of its own holds it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/quit_signals.h"
#include "tests/testing/program_home.h"

extern char** environ;

namespace lull {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How long the program may take from the signal to its exit. A hang is what this catches, so the
// bound is generous: winding down (the window, the GL context, the sound device) takes a few hundred
// milliseconds alone, several times that in a sanitizer build or beside a full parallel test run.
constexpr std::chrono::milliseconds kQuitWithin{5000};

// The shipped folder, every entry linked from the real one, except english.xml: a FIFO.
class FifoAssets {
 public:
  FifoAssets() {
    fs::create_directories(assets());
    const char* real = std::getenv("LULL_ASSETS_DIR");
    for (const fs::directory_entry& e : fs::directory_iterator(real ? real : "assets")) {
      if (e.path().filename() != "german.xml")
        fs::create_symlink(fs::absolute(e.path()), assets() / e.path().filename());
    }
    // The program checks at start that the folder holds english.xml, so the language read as a FIFO
    // is another one.
    ok_ = ::mkfifo((assets() / "german.xml").c_str(), 0600) == 0;
  }
  bool ok() const { return ok_; }
  fs::path assets() const { return dir_.file("assets"); }

 private:
  testing::ScratchDir dir_{"fifo-assets"};
  bool ok_ = false;
};

// The real program, its stderr read line by line.
class Program {
 public:
  Program(const std::vector<std::string>& args, const testing::ProgramHome& home) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      std::string_view v(*e);
      if (!home.Sets(v) && !v.starts_with("ASAN_OPTIONS=")) env.emplace_back(v);
    }
    // In a sanitizer build the display and bus libraries leave allocations behind at exit that are
    // theirs, not this program's, and would turn a clean quit into a failing exit code. Leaks of
    // the program's own code are the in-process tests' business.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") + "detect_leaks=0");
    env.insert(env.end(), home.variables().begin(), home.variables().end());
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    err_ = fds[0];
  }
  ~Program() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (err_ >= 0) ::close(err_);
  }
  bool started() const { return pid_ > 0; }

  // Reads stderr until a line holds `text`; false when the program ended or `limit` passed first.
  bool WaitForLine(const std::string& text, std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
      size_t end;
      while ((end = pending_.find('\n')) != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        output_ += line + "\n";
        if (line.find(text) != std::string::npos) return true;
      }
      pollfd readable{err_, POLLIN, 0};
      if (::poll(&readable, 1, 50) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(err_, buffer, sizeof buffer);
      if (n <= 0) return false;
      pending_.append(buffer, static_cast<size_t>(n));
    }
    return false;
  }

  // The wait status once the program has ended within `limit`.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    do {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) return status_ = status;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (Clock::now() < until);
    return std::nullopt;
  }

  void Signal(int signal) const { ::kill(pid_, signal); }
  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int err_ = -1;
  std::string pending_;
  std::string output_;
  std::optional<int> status_;
};

TEST(DesktopQuitSignalTest, TheProgramQuitsOnSigtermAndSigintWhileTheLanguageFileIsAFifo) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    FifoAssets folder;
    ASSERT_TRUE(folder.ok());
    const testing::ProgramHome home;
    Program lull({LULL_BINARY, "--assets-dir", folder.assets().string(), "--language", "German", "--window", "360x640"},
                 home);
    ASSERT_TRUE(lull.started());
    // The read of the FIFO is refused, and the program says so from a running frame loop.
    const std::string refusal = "Couldn't open " + (folder.assets() / "german.xml").string();
    EXPECT_TRUE(lull.WaitForLine(refusal, std::chrono::seconds(30))) << lull.output();

    lull.Signal(signal);
    std::optional<int> status = lull.WaitForExit(kQuitWithin);
    ASSERT_TRUE(status.has_value()) << "still running " << kQuitWithin.count() << " ms after the signal\n"
                                    << lull.output();
    EXPECT_TRUE(WIFEXITED(*status)) << "ended by a signal, not by quitting: " << *status;
    if (WIFEXITED(*status)) {
      EXPECT_EQ(WEXITSTATUS(*status), 0);
    }
  }
}

// A signal at any moment of the start, before the first frame included, ends the program soon: by
// the default action before the handlers are in, by the start's own checks after.
TEST(DesktopQuitSignalTest, ASignalDuringTheStartEndsTheProgram) {
  for (int delayMs : {0, 30, 120, 400}) {
    SCOPED_TRACE("signal after " + std::to_string(delayMs) + " ms");
    const testing::ProgramHome home;
    Program lull({LULL_BINARY, "--window", "360x640"}, home);
    ASSERT_TRUE(lull.started());
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    lull.Signal(SIGTERM);
    std::optional<int> status = lull.WaitForExit(std::chrono::seconds(20));
    ASSERT_TRUE(status.has_value()) << "still running 20 s after the signal";
    EXPECT_TRUE((WIFEXITED(*status) && WEXITSTATUS(*status) == 0) ||
                (WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM))
        << "status " << *status;
  }
}

// Every file the program opens of its own (the store and its companions, the lock, the cached
// programs and sounds, the usage and error logs): a FIFO in its place, which nobody writes or
// reads, neither holds the start nor stops the run. A session is played so that events are logged.
TEST(DesktopFifoTest, AFifoWhereAFileBelongsHoldsNothing) {
  const testing::ProgramHome home;
  const fs::path scenario = home.path() / "session.json";
  std::ofstream(scenario) << R"({"scene": "session_test", "steps": [{"wait": 0.5}, {"press": [100, 450]},
      {"move": [353, 450], "seconds": 1}, {"move": [100, 450], "seconds": 1}, {"release": true}, {"wait": 1}]})";
  const fs::path data = home.path() / "data" / "lull", state = home.path() / "state" / "lull",
                 cache = home.path() / "cache" / "lull";
  auto run = [&](const std::string& what) {
    const fs::path shot = home.path() / "shot.png";
    fs::remove(shot);
    Program lull({LULL_BINARY, "--window", "360x640", "--script", scenario.string(), "--screenshot", shot.string(),
                  "--after", "3.5"},
                 home);
    EXPECT_TRUE(lull.started());
    const bool wrote = lull.WaitForLine("lull: wrote " + shot.string(), std::chrono::seconds(90));
    EXPECT_TRUE(wrote) << what << ": no screenshot within 90 s\n" << lull.output();
    const std::optional<int> status = lull.WaitForExit(std::chrono::seconds(wrote ? 20 : 0));
    EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << what << "\n" << lull.output();
    return lull.output();
  };
  // The first run makes every file, so the later ones find the names they look for.
  run("a first start");
  ASSERT_TRUE(fs::is_regular_file(state / "analytics.jsonl")) << "no event was logged";
  std::vector<fs::path> programs, sounds;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(cache))
    (e.path().extension() == ".glprog" ? programs : sounds).push_back(e.path());
  std::erase_if(sounds, [](const fs::path& p) { return p.extension() != ".clip"; });
  EXPECT_FALSE(sounds.empty()) << "no sound was cached";

  struct Case {
    const char* name;
    std::vector<fs::path> places;
    const char* said;  // a line that names the refusal, or empty
  };
  const std::vector<Case> cases = {
      {"the settings store", {data / "settings.db"}, "settings.db: a FIFO is in its place"},
      {"the store's write-ahead log", {data / "settings.db-wal"}, "settings.db-wal: a FIFO is in its place"},
      {"the lock file", {data / "settings.db.lock"}, "settings.db.lock: the lock file cannot be used: a FIFO"},
      {"the usage events", {state / "analytics.jsonl"}, "analytics.jsonl: refused: a FIFO is in its place"},
      {"the error reports", {state / "crashes.jsonl"}, ""},
      {"every cached program", programs, ""},
      {"every cached sound", sounds, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& p : c.places) {
      std::error_code ec;
      fs::rename(p, p.string() + ".kept", ec);
      ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0) << p;
    }
    const std::string output = run(c.name);
    if (*c.said != '\0') {
      EXPECT_NE(output.find(c.said), std::string::npos) << output;
    }
    for (const fs::path& p : c.places) {
      EXPECT_EQ(fs::status(p).type(), fs::file_type::fifo) << p << " is left as it was";
      std::error_code ec;
      fs::remove(p, ec);
      fs::rename(p.string() + ".kept", p, ec);
    }
  }
}

// In a child process, so the test program keeps its own signal dispositions.
TEST(QuitSignalsTest, TheFirstSignalAsksToQuitAndASecondEndsTheProgram) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      QuitSignals::Install();
      if (QuitSignals::Received()) ::_exit(3);
      ::raise(signal);
      if (!QuitSignals::Received()) ::_exit(4);
      ::raise(signal);  // a program that could not wind down after the first
      ::_exit(5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << "exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), signal);
    }
  }
}

}  // namespace
}  // namespace lull
