// The desktop's user timer: the units it writes for daily and weekday choices pass systemd's own
// checks (systemd-analyze verify, and systemd-analyze calendar on the OnCalendar= line, whose next
// elapses fall on the chosen days at the chosen time), ExecStart= arguments survive systemd's
// quoting, and where no user manager answers nothing is written and nothing is taken.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <string>

#include "platform/sdl/desktop_device_services.h"
#include "platform/sdl/systemd_reminder.h"
#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

using testing::ScratchDir;

// Everything a shell command writes, and its exit status.
std::pair<int, std::string> Shell(const std::string& cmd) {
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return {-1, ""};
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  const int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

// The environment variable for the length of a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
    if (value) setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string Self() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

TEST(SystemdReminder, UnitsForDailyAndWeekdayChoicesPassSystemdsChecks) {
  struct Case {
    int minute, days;
    const char* onCalendar;
    std::set<std::string> weekdays;  // of the next elapses
    const char* time;
  };
  const Case cases[] = {
      {8 * 60, kEveryDay, "*-*-* 08:00:00", {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}, "08:00:00"},
      {7 * 60 + 15, 0b0101010, "Mon,Wed,Fri *-*-* 07:15:00", {"Mon", "Wed", "Fri"}, "07:15:00"},
      {23 * 60 + 45, 0b1000001, "Sat,Sun *-*-* 23:45:00", {"Sat", "Sun"}, "23:45:00"},
      {0, 0b0000001, "Sun *-*-* 00:00:00", {"Sun"}, "00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.onCalendar);
    ReminderChoice choice;
    choice.on = true;
    choice.minuteOfDay = c.minute;
    choice.days = c.days;
    EXPECT_EQ(OnCalendarOf(choice), c.onCalendar);

    const ScratchDir dir("units");
    const std::string timer = ReminderTimerUnit(choice);
    EXPECT_NE(timer.find(std::string("\nOnCalendar=") + c.onCalendar + "\n"), std::string::npos) << timer;
    EXPECT_NE(timer.find("\nPersistent=true\n"), std::string::npos) << timer;
    Write(dir.file(SystemdReminder::kTimer), timer);
    // A data folder with a space and the characters systemd would expand.
    Write(dir.file(SystemdReminder::kService),
          ReminderServiceUnit({Self(), "--remind", "--data-dir", "/tmp/my data/100%$HOME"}));
    const auto [rc, out] = Shell("systemd-analyze verify '" + dir.file(SystemdReminder::kTimer).string() + "' '" +
                                 dir.file(SystemdReminder::kService).string() + "'");
    EXPECT_EQ(rc, 0) << out;
    EXPECT_EQ(out, "") << "no warning either";

    const auto [crc, elapses] = Shell("TZ=UTC systemd-analyze calendar --iterations=7 '" + OnCalendarOf(choice) + "'");
    ASSERT_EQ(crc, 0) << elapses;
    EXPECT_NE(elapses.find(std::string("Normalized form: ") + c.onCalendar), std::string::npos) << elapses;
    int seen = 0;
    std::istringstream lines(elapses);
    for (std::string line; std::getline(lines, line);) {
      const size_t at = line.find_first_of(':');
      if (line.find("Next elapse:") == std::string::npos && line.find("Iter. #") == std::string::npos) continue;
      // "    Next elapse: Wed 2027-01-06 08:00:00 UTC"
      std::istringstream fields(line.substr(at + 1));
      std::string weekday, date, time;
      fields >> weekday >> date >> time;
      EXPECT_TRUE(c.weekdays.count(weekday)) << line;
      EXPECT_EQ(time, c.time) << line;
      ++seen;
    }
    EXPECT_EQ(seen, 7) << elapses;
  }
}

TEST(SystemdReminder, ExecStartArgumentsSurviveQuoting) {
  struct Case {
    const char* arg;
    const char* quoted;  // empty: refused
  };
  const Case cases[] = {
      {"/usr/bin/lull", "\"/usr/bin/lull\""},
      {"/home/a b/data", "\"/home/a b/data\""},
      {"100%", "\"100%%\""},
      {"$HOME", "\"$$HOME\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"two\nlines", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemdQuoted(c.arg), c.quoted) << c.arg;
}

TEST(SystemdReminder, WithoutAUserManagerNothingIsWrittenOrTaken) {
  const ScratchDir home("home");
  const ScopedEnv h("HOME", home.path().c_str());
  const ScopedEnv x("XDG_CONFIG_HOME", nullptr);
  const ScopedEnv r("XDG_RUNTIME_DIR", nullptr);
  const ScopedEnv d("DBUS_SESSION_BUS_ADDRESS", nullptr);
  EXPECT_EQ(ReminderUnitDir(), home.path().string() + "/.config/systemd/user");

  DesktopDeviceServices device;
  EXPECT_FALSE(device.RemindersAvailable()) << "no command to run: not offered";
  device.SetReminderCommand({Self(), "--remind"});
  EXPECT_FALSE(device.RemindersAvailable());
  ReminderChoice on;
  on.on = true;
  const DeviceServices::ReminderAnswer a = device.ApplyReminder(on);
  EXPECT_FALSE(a.ok);
  EXPECT_TRUE(a.unavailable);
  EXPECT_FALSE(std::filesystem::exists(home.path() / ".config")) << "nothing half-done";

  // XDG_CONFIG_HOME names the folder when it is absolute, and only then.
  const ScopedEnv absolute("XDG_CONFIG_HOME", "/somewhere/config");
  EXPECT_EQ(ReminderUnitDir(), "/somewhere/config/systemd/user");
  const ScopedEnv relative("XDG_CONFIG_HOME", "config");
  EXPECT_EQ(ReminderUnitDir(), home.path().string() + "/.config/systemd/user");
}

}  // namespace
}  // namespace lull
