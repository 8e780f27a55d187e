#include "app/diary_command.h"

#include <cctype>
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

bool EndsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  if (s.size() < t.size()) return false;
  std::string end = s.substr(s.size() - t.size());
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == t;
}

const char* Sessions(size_t n) { return n == 1 ? "session" : "sessions"; }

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
  auto sessions = ReadDiaryJson(text, why);
  if (!sessions) return Refuse("--import: " + ShownValue(file) + ": refused, nothing was changed: " + why);
  if (store.readOnly() || !store.ok())
    return Refuse("--import: the settings store cannot be written now (" +
                  (store.ok() ? store.warning() : store.error()) + "); nothing was changed");
  const DiaryMergeResult r = MergeDiary(store, std::move(*sessions));
  if (!store.Flush() || !store.IsCommitted(store.lastWrite())) {
    std::fprintf(stderr, "lull: --import: %s: the settings store did not take it, nothing was changed: %s\n",
                 ShownValue(file).c_str(), store.writeError().c_str());
    return 1;
  }
  std::printf("lull: imported %d %s from %s (%d already in the diary)\n", r.added,
              Sessions(static_cast<size_t>(r.added)), ShownValue(file).c_str(), r.alreadyThere);
  return 0;
}

}  // namespace

int DiaryCommandMain(const CommandLine& cmd) {
  if (!cmd.exportFile.empty() && !cmd.importFile.empty()) return Refuse("--export and --import cannot run together");
  const std::string dataDir = cmd.dataDir.empty() ? DefaultDataDir() : cmd.dataDir;
  EnsureDir(dataDir);
  std::string lockError;
  SettingsStoreLock lock = SettingsStoreLock::Acquire(dataDir, lockError);
  if (!lock.held() && !cmd.importFile.empty())
    return Refuse("--import: " + lockError + (lock.busy() ? "; close lull and import again" : "; nothing was changed"));
  auto store = std::make_unique<SettingsStore>(
      dataDir + "/settings.db", lock.held() ? SettingsStore::Access::ReadWrite : SettingsStore::Access::ReadOnly);
  if (!store->warning().empty()) std::fprintf(stderr, "lull: %s\n", store->warning().c_str());
  if (!store->ok()) return Refuse(store->error());
  return cmd.exportFile.empty() ? Import(*store, cmd.importFile) : Export(*store, cmd.exportFile);
}

}  // namespace lull
