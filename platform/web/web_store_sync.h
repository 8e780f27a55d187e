// The tab's side of the store every tab of the site shares. Each tab runs the settings store on a
// copy in memory; platform/web/web_storage.js keeps the shared copy (the whole file, one IndexedDB
// record) and, holding a Web Lock for the write only, asks Prepare to take in what the shared copy
// gained since this tab last agreed with it (SharedStoreCopy's three-way merge), then writes the
// file over it and reports with Done. A change counts as saved (SettingsStore::IsCommitted, and so
// "Session Saved!") only once the browser has confirmed that write.
//
// Public surface: WebStoreSync (Attach); the page's script calls lull_store_prepare,
// lull_store_done, lull_store_not_kept, lull_store_failing and
// lull_store_sessions.
#pragma once

#include <functional>
#include <string>

#include "platform/services/shared_store_merge.h"

namespace lull {

class WebStoreSync {
 public:
  // The page's one store, for its whole life. `figuresChanged` runs when another tab's writes came
  // in (the shown figures must be rebuilt). Tells the page's script where a damaged file went.
  static void Attach(SettingsStore& store, CountedKeys counted, std::function<void()> figuresChanged);

  // What lull_store_prepare returns, as bits.
  static constexpr int kWrite = 1;          // write the file over the shared copy, then Done
  static constexpr int kSharedDamaged = 2;  // the shared copy could not be read (kept aside by the script)

  // `shared`: 0 unchanged since the last agreement, 1 absent, 2 changed and its file at `path`.
  static int Prepare(int shared, const std::string& path);
  static void Done(bool written, const std::string& error);
  // Changes could not be kept (no write reached the browser, or it keeps nothing for the page).
  static void NotKept(const std::string& why);
  // Changes wait for a write that failed (the statistics page says they could not be saved).
  static bool Failing();
  // Rows in the diary: the page asks to be kept for good once there is one.
  static int Sessions();
};

}  // namespace lull
