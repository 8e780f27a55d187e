/*
 * Runs the reminder's commands without a window and builds the command line a timer uses to start
 * one of them. Both entry points settle the language first, then open the settings store read
 * only, and turn a failed check into one line on stderr through Refuse. RemindMain leaves early
 * when the diary already has an entry for today; otherwise it posts a notification and sits in a
 * GLib main loop until a callback quits it. ReminderCalendarMain needs a stored reminder that is
 * on and replaces the target file with its calendar text.
 */
#include "app/remind_command.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#ifndef __EMSCRIPTEN__
#include <libnotify/notify.h>
#endif

#include "app/app_paths.h"
#include "app/string_ids.h"
#include "localization/localization_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "platform/sdl/desktop_locale.h"
#include "platform/services/diary_summary.h"
#include "platform/services/safe_file_writer.h"
#include "platform/services/settings_store.h"
#include "platform/services/user_paths.h"

namespace lull {

namespace {

// Returns the exit status 2, so a caller can print its reason and leave in a single return
// statement.
int Refuse(const std::string& line) {
  std::fprintf(stderr, "lull: %s\n", line.c_str());
  return 2;
}

// Asks Linux for the running executable through its /proc link, which does not depend on how the
// program was typed; where the link cannot be read, the bare name stands in.
std::string ProgramPath() {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("lull") : p.string();
}

// Sets `known` to false only when a language was named and not recognized. The English returned
// then is a placeholder, so callers must test `known` before using the result.
SystemLanguage LanguageOf(const CommandLine& cmd, bool& known) {
  known = true;
  if (cmd.language.empty()) return DesktopLocale::Detect();
  if (std::optional<SystemLanguage> l = SystemLanguageFromString(cmd.language)) return *l;
  known = false;
  return SystemLanguage::English;
}

// The store of `cmd`'s data folder, read only: the reminder changes nothing in it.
std::unique_ptr<SettingsStore> OpenStore(const CommandLine& cmd) {
  const std::string dataDir = cmd.dataDir.empty() ? DefaultDataDir() : cmd.dataDir;
  return std::make_unique<SettingsStore>(dataDir + "/settings.db", SettingsStore::Access::ReadOnly);
}

// Compares local day numbers, not a span of 24 hours: an entry started at 23:50 yesterday does not
// count at 00:10 today. The walk starts at the back of the diary and stops at the first match; an
// empty diary gives false.
bool PracticedToday(const SettingsStore& store, const Time& time) {
  const double now = Time::SystemUtc();
  const int64_t today = LocalDateOf(static_cast<int64_t>(std::floor(now * 1000)), time).dayNumber;
  for (auto it = store.diary().rbegin(); it != store.diary().rend(); ++it)
    if (LocalDateOf(it->startMs, time).dayNumber == today) return true;
  return false;
}

#ifndef __EMSCRIPTEN__
// Shared by the three callbacks through their user data pointer. It lives on RemindMain's stack,
// which works because the loop that fires them runs inside that function.
struct Waiting {
  GMainLoop* loop = nullptr;
  std::vector<std::string> open;  // the program to start for the action
};

void OnAction(NotifyNotification* n, char* /*action*/, gpointer data) {
  auto* w = static_cast<Waiting*>(data);
  // The pointers borrow the strings in `open`, so those must stay unchanged until the spawn
  // returns; the closing null marks the end of the list, as an argv requires.
  std::vector<char*> argv;
  for (std::string& a : w->open) argv.push_back(a.data());
  argv.push_back(nullptr);
  GError* err = nullptr;
  if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &err)) {
    std::fprintf(stderr, "lull: --remind: could not open lull: %s\n", err ? err->message : "unknown error");
    if (err) g_error_free(err);
  }
  // Runs even after a failed spawn, so a click ends the wait either way.
  notify_notification_close(n, nullptr);
  g_main_loop_quit(w->loop);
}

// Also ends the wait when the user dismisses the notification. A second quit after OnAction's own
// does no harm.
void OnClosed(NotifyNotification*, gpointer data) { g_main_loop_quit(static_cast<Waiting*>(data)->loop); }

gboolean OnWaitLimit(gpointer data) {
  g_main_loop_quit(static_cast<Waiting*>(data)->loop);
  // Removes the timeout source after its single firing.
  return G_SOURCE_REMOVE;
}
#endif

}  // namespace

// Makes both folders absolute because a timer may start the program from another working
// directory: run in /home/u, "data/../d" becomes /home/u/d. The language is written out too, so
// the reminder does not depend on the locale the timer runs under.
std::vector<std::string> ReminderCommand(const std::string& dataDir, const std::string& assetsDir,
                                         SystemLanguage language) {
  std::error_code ec;
  std::vector<std::string> c = {ProgramPath(), "--remind", "--data-dir",
                                std::filesystem::absolute(dataDir, ec).lexically_normal().string()};
  if (!assetsDir.empty()) {
    c.push_back("--assets-dir");
    c.push_back(std::filesystem::absolute(assetsDir, ec).lexically_normal().string());
  }
  c.push_back("--language");
  c.push_back(ToString(language));
  return c;
}

ReminderWords LoadReminderWords(const std::string& assetsDir, SystemLanguage language) {
  // A string table of its own, outside any scene that runs: the same reader the program uses.
  Engine engine;
  // Keeps this throwaway engine's log off stderr, where the commands print their own lines.
  engine.log().echoToStderr = false;
  SceneObject& o = engine.CreateEmptyScene().CreateObject("Strings");
  LocalizationManager& loc = o.AddComponent<LocalizationManager>();
  const std::string path = assetsDir + "/" + LocalizationManager::FileForLanguage(language).file;
  std::ifstream f(path, std::ios::binary);
  std::stringstream text;
  text << f.rdbuf();
  // With an unreadable file nothing is parsed, and the lookups below fall back to the ids' own
  // texts.
  if (f) loc.ParseXML(text.str());
  ReminderWords w;
  w.texts.title = loc.GetString(ids::kReminderTitle);
  w.texts.body = loc.GetString(ids::kReminderBody);
  w.open = loc.GetString(ids::kReminderOpen);
  return w;
}

int ReminderCalendarMain(const CommandLine& cmd) {
  const std::string& file = cmd.reminderCalendar;
  // The length test comes first because size() - 4 would wrap around for shorter names. The match
  // is case sensitive: "a.ics" passes, "a.ICS" is refused.
  if (file.size() < 4 || file.substr(file.size() - 4) != ".ics")
    return Refuse("--reminder-calendar: " + file + ": name a file ending in .ics");
  bool known = true;
  const SystemLanguage language = LanguageOf(cmd, known);
  if (!known) return Refuse("--language: unknown language '" + cmd.language + "'");
  auto store = OpenStore(cmd);
  if (!store->ok()) return Refuse(store->error());
  const ReminderChoice choice = LoadReminderChoice(*store);
  // Checked before anything is written, so a refusal here leaves an existing calendar file as it
  // was.
  if (!choice.on) return Refuse("--reminder-calendar: no reminder is set (set one on the settings card)");
  const std::string assets = FindAssetsDir(cmd.assetsDir);
  Time time;
  const double now = Time::SystemUtc();
  // One clock reading supplies both the local date and the millisecond stamp, so they cannot fall
  // on different sides of midnight. The minute of the day passed on below is, for 07:30, 7 * 60 +
  // 30 = 450.
  const int64_t nowMs = static_cast<int64_t>(std::floor(now * 1000));
  const LocalDate today = LocalDateOf(nowMs, time);
  const ReminderWords words = LoadReminderWords(assets, language);
  const std::string text =
      ReminderCalendar(choice, words.texts, today.dayNumber, today.weekday, today.hour * 60 + today.minute, nowMs);
  // A calendar never reads half a file, and nothing planted at the name is followed.
  const SafeFileWriter::Result written = SafeFileWriter().Replace(file, text);
  if (!written.ok) return Refuse("--reminder-calendar: " + written.error);
  std::printf("lull: wrote the reminder (%s, %s) to %s\n", ReminderTimeText(choice.minuteOfDay).c_str(),
              OnCalendarOf(choice).c_str(), file.c_str());
  return 0;
}

int RemindMain(const CommandLine& cmd) {
  bool known = true;
  const SystemLanguage language = LanguageOf(cmd, known);
  if (!known) return Refuse("--language: unknown language '" + cmd.language + "'");
  auto store = OpenStore(cmd);
  if (!store->ok()) return Refuse(store->error());
  Time time;
  // Comes before any contact with the notification service, so a day with practice ends quietly
  // with status 0 even where no such service runs.
  if (PracticedToday(*store, time)) {
    std::printf("lull: a pause is already in today's diary; no reminder\n");
    return 0;
  }
  const std::string assets = FindAssetsDir(cmd.assetsDir);
  const ReminderWords words = LoadReminderWords(assets, language);
#ifdef __EMSCRIPTEN__
  (void)words;
  return Refuse("--remind: no desktop notifications in the browser");
#else
  if (!notify_init("lull")) return Refuse("--remind: the desktop's notification service cannot be reached");
  NotifyNotification* n = notify_notification_new(words.texts.title.c_str(), words.texts.body.c_str(), "lull");
  notify_notification_set_hint(n, "desktop-entry", g_variant_new_string("lull"));
  notify_notification_set_app_name(n, "lull");
  Waiting w;
  w.loop = g_main_loop_new(nullptr, FALSE);
  // The action opens the program the way the timer found it: same data, shipped folder and language.
  w.open = {ProgramPath()};
  // The folders go on as typed, relative or not: the spawn sets no working directory, so the new
  // process inherits this one's and resolves them alike.
  if (!cmd.dataDir.empty()) w.open.insert(w.open.end(), {"--data-dir", cmd.dataDir});
  if (!cmd.assetsDir.empty()) w.open.insert(w.open.end(), {"--assets-dir", cmd.assetsDir});
  w.open.insert(w.open.end(), {"--language", ToString(language)});
  // The body's click and the button both open lull.
  notify_notification_add_action(n, "default", words.open.c_str(), OnAction, &w, nullptr);
  // Both ids share one callback, which ignores the id it receives. "default" is the id the desktop
  // notification standard reserves for a click on the body.
  notify_notification_add_action(n, "open", words.open.c_str(), OnAction, &w, nullptr);
  g_signal_connect(n, "closed", G_CALLBACK(OnClosed), &w);
  GError* err = nullptr;
  const bool shown = notify_notification_show(n, &err);
  int status = 0;
  if (!shown) {
    std::fprintf(stderr, "lull: --remind: the notification could not be posted: %s\n",
                 err ? err->message : "unknown error");
    status = 1;
  } else {
    std::printf("lull: posted the reminder\n");
    // Piped output is buffered, and the wait below can last half an hour; the flush lets a reader
    // see the line at once.
    std::fflush(stdout);
    // A server that cannot act on a click closes nothing for us; the wait is bounded either way.
    GList* caps = notify_get_server_caps();
    bool actions = false;
    // Looks for the "actions" capability among the server's strings. Without it no click could
    // reach OnAction, so the program skips the loop and exits straight after posting.
    for (GList* c = caps; c; c = c->next) actions = actions || g_strcmp0(static_cast<char*>(c->data), "actions") == 0;
    // The caller owns both the list and its strings, hence the full free.
    g_list_free_full(caps, g_free);
    if (actions) {
      g_timeout_add_seconds(kWaitLimitSeconds, OnWaitLimit, &w);
      g_main_loop_run(w.loop);
    }
  }
  // Reached on success and failure alike. The notification and the loop are released before
  // libnotify is shut down.
  if (err) g_error_free(err);
  g_object_unref(n);
  g_main_loop_unref(w.loop);
  notify_uninit();
  return status;
#endif
}

}  // namespace lull
