/*
 * Runs the diary export or import for one command line and returns the process exit code. The
 * entry point at the end refuses both at once, settles the data folder and opens the settings
 * store in the mode the job needs: read-only access for an export, lock first and then read-write
 * for an import. The export turns the store's diary into text and hands it to a file writer; the
 * import parses the whole file before it merges anything, then checks that the store committed the
 * result. Exit codes are 0 for done, 2 for a refusal and 1 when the store did not take the merged
 * sessions.
 */
#include "app/diary_command.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/diary_merge.h"
#include "platform/services/diary_file.h"
#include "platform/services/settings_store.h"
#include "platform/services/settings_store_lock.h"
#include "platform/services/regular_file.h"
#include "platform/services/safe_file_writer.h"
#include "platform/services/user_paths.h"
#include "platform/text/shown_value.h"

namespace lull {

namespace {

// Ignores ASCII case in `s` only, so `tail` must be given in lower case: "Diary.CSV" with ".csv"
// compares its last 4 characters, lowered to ".csv", and matches. The size check comes first
// because the unsigned subtraction would wrap for a shorter name.
bool EndsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  if (s.size() < t.size()) return false;
  std::string end = s.substr(s.size() - t.size());
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == t;
}

const char* Sessions(size_t n) { return n == 1 ? "session" : "sessions"; }

// Returns the exit code so that a caller can print and leave in one statement.
int Refuse(const std::string& line) {
  std::fprintf(stderr, "lull: %s\n", line.c_str());
  return 2;
}

int Export(SettingsStore& store, const std::string& file) {
  const bool csv = EndsWith(file, ".csv");
  if (!csv && !EndsWith(file, ".json"))
    return Refuse("--export: " + ShownValue(file) + ": name a file ending in .csv or .json");
  const std::string text = csv ? DiaryCsv(store.diary()) : DiaryJson(store.diary());
  // The named folder may be shared: the writer neither follows nor replaces anything planted there.
  const SafeFileWriter::Result written = SafeFileWriter().Replace(file, text);
  if (!written.ok) return Refuse("--export: " + written.error);
  std::printf("lull: wrote %zu %s to %s\n", store.diary().size(), Sessions(store.diary().size()),
              ShownValue(file).c_str());
  return 0;
}

int Import(SettingsStore& store, const std::string& file) {
  std::string text, readError;
  // Only a regular file, opened without waiting: a FIFO named on the command line cannot hold it.
  if (!RegularFile::ReadWhole(file, kMaxDiaryFileBytes, text, readError)) return Refuse("--import: " + readError);
  std::string why;
  // Parsing finishes before the store is touched, so a malformed file cannot leave half of its
  // sessions merged.
  auto sessions = ReadDiaryJson(text, why);
  if (!sessions) return Refuse("--import: " + ShownValue(file) + ": refused, nothing was changed: " + why);
  if (store.readOnly() || !store.ok())
    return Refuse("--import: the settings store cannot be written now (" +
                  (store.ok() ? store.warning() : store.error()) + "); nothing was changed");
  // Wall-clock milliseconds since the Unix epoch.
  const int64_t nowMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  const DiaryMergeResult r = MergeDiary(store, std::move(*sessions), nowMs);
  if (!r.refused.empty())
    return Refuse("--import: " + ShownValue(file) + ": refused, nothing was changed: " + r.refused);
  // A successful flush alone does not count as success: the last write must also be reported as
  // committed before the counts below are printed.
  if (!store.Flush() || !store.IsCommitted(store.lastWrite())) {
    std::fprintf(stderr, "lull: --import: %s: the settings store did not take it, nothing was changed: %s\n",
                 ShownValue(file).c_str(), store.writeError().c_str());
    return 1;
  }
  // Each session of the file is counted once, by what became of it.
  std::string report = "lull: imported " + std::to_string(r.added) + " " + Sessions(static_cast<size_t>(r.added)) +
                       " from " + ShownValue(file) + " (" + std::to_string(r.alreadyThere) + " already in the diary)";
  const std::string keeps = std::to_string(DiaryBounds::maxRows);
  // The two clauses appear only for non-zero counts, so a plain import prints just the added and
  // already present numbers.
  if (r.tooOld > 0)
    report += "; " + std::to_string(r.tooOld) + " older than the latest " + keeps + " the diary keeps were left out";
  if (r.rolledOff > 0)
    report += "; the diary's " + std::to_string(r.rolledOff) + " oldest " + Sessions(static_cast<size_t>(r.rolledOff)) +
              " made room (it keeps the latest " + keeps + "), their time taken from the totals";
  std::printf("%s\n", report.c_str());
  return 0;
}

}  // namespace

int DiaryCommandMain(const CommandLine& cmd) {
  if (!cmd.exportFile.empty() && !cmd.importFile.empty()) return Refuse("--export and --import cannot run together");
  const std::string dataDir = cmd.dataDir.empty() ? DefaultDataDir() : cmd.dataDir;
  if (!cmd.exportFile.empty()) {
    // Reading only: a missing folder or store is not made, a damaged one not moved aside, and none of
    // it needs the lock (a running lull keeps writing while its diary is read).
    std::error_code ec;
    if (!std::filesystem::is_directory(dataDir, ec))
      return Refuse("--export: " + ShownValue(dataDir) + ": no data folder there (nothing was written)");
    SettingsStore store(dataDir + "/settings.db", SettingsStore::Access::ReadExisting);
    if (!store.ok()) return Refuse("--export: " + store.error() + " (nothing was written)");
    if (!store.warning().empty()) std::fprintf(stderr, "lull: %s\n", store.warning().c_str());
    return Export(store, cmd.exportFile);
  }
  // Unlike an export, an import may start from nothing, so the folder is made before the lock in
  // it is requested.
  EnsureDir(dataDir);
  std::string lockError;
  // Declared before the store and so destroyed after it: the lock is still held while the store
  // closes.
  SettingsStoreLock lock = SettingsStoreLock::Acquire(dataDir, lockError);
  if (!lock.held())
    return Refuse("--import: " + lockError + (lock.busy() ? "; close lull and import again" : "; nothing was changed"));
  auto store = std::make_unique<SettingsStore>(dataDir + "/settings.db", SettingsStore::Access::ReadWrite);
  if (!store->warning().empty()) std::fprintf(stderr, "lull: %s\n", store->warning().c_str());
  if (!store->ok()) return Refuse(store->error());
  return Import(*store, cmd.importFile);
}

}  // namespace lull
