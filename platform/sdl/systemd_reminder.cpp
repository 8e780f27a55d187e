#include "platform/sdl/systemd_reminder.h"

#include "platform/services/safe_file_writer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace lull {

namespace {

namespace fs = std::filesystem;

// systemctl answers in well under a second; a manager that hangs must not hang the program.
constexpr auto kCommandLimit = std::chrono::seconds(15);

// Runs systemctl --user with `args` (no shell), its output discarded; true when it exits with 0.
bool Systemctl(std::initializer_list<const char*> args) {
#ifdef __EMSCRIPTEN__
  // A browser runs no programs: there is no user manager to ask.
  (void)args;
  return false;
#else
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>("systemctl"));
  argv.push_back(const_cast<char*>("--user"));
  for (const char* a : args) argv.push_back(const_cast<char*>(a));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "systemctl", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + kCommandLimit;
  int status = 0;
  while (true) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0) return false;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

// The manager never reads half a unit, and nothing planted at the name is followed.
bool WriteFile(const fs::path& path, const std::string& text) {
  return SafeFileWriter().Replace(path.string(), text).ok;
}

}  // namespace

std::string ReminderUnitDir() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // XDG's base-directory rules ask for an absolute path and ignore a relative one.
  if (config && config[0] == '/') return std::string(config) + "/systemd/user";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/systemd/user";
  return {};
}

std::string ReminderTimerUnit(const ReminderChoice& c) {
  return "[Unit]\n"
         "Description=lull: a reminder to take a pause\n"
         "\n"
         "[Timer]\n"
         "OnCalendar=" +
         OnCalendarOf(c) +
         "\n"
         "Persistent=true\n"
         "Unit=" +
         std::string(SystemdReminder::kService) +
         "\n"
         "\n"
         "[Install]\n"
         "WantedBy=timers.target\n";
}

std::string SystemdQuoted(std::string_view arg) {
  std::string out = "\"";
  for (char c : arg) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return {};
    if (c == '\\' || c == '"') out += '\\';
    else if (c == '%' || c == '$')
      out += c;  // "%%" and "$$" stand for the character itself
    out += c;
  }
  return out + "\"";
}

std::string ReminderServiceUnit(const std::vector<std::string>& command) {
  std::string exec;
  for (const std::string& a : command) {
    if (!exec.empty()) exec += ' ';
    exec += SystemdQuoted(a);
  }
  return "[Unit]\n"
         "Description=lull: the reminder's notification\n"
         "\n"
         "[Service]\n"
         "Type=oneshot\n"
         "ExecStart=" +
         exec + "\n";
}

bool SystemdReminder::Available() const { return Systemctl({"show-environment"}); }

bool SystemdReminder::Apply(const ReminderChoice& c, std::string& error) const {
  const std::string dir = ReminderUnitDir();
  if (dir.empty()) {
    error = "neither XDG_CONFIG_HOME nor HOME names a folder";
    return false;
  }
  const fs::path timer = fs::path(dir) / kTimer, service = fs::path(dir) / kService;
  std::error_code ec;
  if (!c.on) {
    // Disabling a timer the manager does not know fails harmlessly; the files go all the same.
    Systemctl({"disable", "--now", kTimer});
    const bool removed = fs::remove(timer, ec) || !fs::exists(timer, ec);
    const bool removedService = fs::remove(service, ec) || !fs::exists(service, ec);
    Systemctl({"daemon-reload"});
    if (!removed || !removedService) {
      error = "the reminder's files in " + dir + " could not be removed";
      return false;
    }
    return true;
  }
  for (const std::string& a : command_)
    if (SystemdQuoted(a).empty()) {
      error = "the program's path or data folder holds a character a unit file cannot";
      return false;
    }
  auto undo = [&](const std::string& why) {
    Systemctl({"disable", "--now", kTimer});
    fs::remove(timer, ec);
    fs::remove(service, ec);
    Systemctl({"daemon-reload"});
    error = why;
    return false;
  };
  fs::create_directories(dir, ec);
  if (!WriteFile(service, ReminderServiceUnit(command_)) || !WriteFile(timer, ReminderTimerUnit(c)))
    return undo("the reminder's files could not be written to " + dir);
  if (!Systemctl({"daemon-reload"})) return undo("systemctl --user daemon-reload failed");
  // A timer already running keeps its old schedule until restarted.
  if (!Systemctl({"enable", kTimer}) || !Systemctl({"restart", kTimer}))
    return undo("systemctl --user could not enable the reminder's timer");
  return true;
}

}  // namespace lull
