/*
 * Merges the shared copy into this tab's store, then decides whether the result must be written
 * back. Prepare and Done form a pair around one browser write: Prepare readies the file and
 * remembers in gSync which change it holds, and Done marks the store kept up to that change.
 * Attach must come first, since until then the other calls do nothing or return zero.
 */
#include "platform/web/web_store_sync.h"

#include <emscripten.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace lull {

namespace {
// The page's one store, named by Attach.
struct Sync {
  SettingsStore* store = nullptr;
  std::unique_ptr<SharedStoreCopy> copy;
  std::function<void()> figuresChanged;
  uint64_t writing = 0;  // the last change the write in flight holds
};
Sync gSync;

void RemoveCopy(const std::string& path) {
  std::error_code ec;
  // The error code overload keeps a missing side file from throwing; the suffixes are those SQLite
  // puts beside a database.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix, ec);
}
}  // namespace

void WebStoreSync::Attach(SettingsStore& store, CountedKeys counted, std::function<void()> figuresChanged) {
  gSync.store = &store;
  gSync.figuresChanged = std::move(figuresChanged);
  store.HoldUntilKept();
  // A name of this tab's own, for the marks its clears leave in the shared copy.
  const std::string id =
      std::to_string(static_cast<long long>(EM_ASM_DOUBLE({ return Math.floor(Math.random() * 1e15); })));
  gSync.copy = std::make_unique<SharedStoreCopy>(store, std::move(counted), id);
  if (!store.movedAside().empty())
    EM_ASM(
        {
          if (Module['lullStoreDamaged']) Module['lullStoreDamaged'](UTF8ToString($0));
        },
        store.movedAside().c_str());
}

int WebStoreSync::Prepare(int shared, const std::string& path) {
  if (!gSync.store || !gSync.copy) return 0;
  SettingsStore& store = *gSync.store;
  int result = 0;
  // Compared after the merge: a higher or otherwise different number means it altered this store,
  // so the shown figures are rebuilt.
  const uint64_t before = store.lastWrite();
  bool write = false;
  if (shared == 2) {
    std::unique_ptr<SettingsStore> theirs = std::make_unique<SettingsStore>(path);
    const bool damaged = !theirs->ok() || !theirs->movedAside().empty();
    if (damaged) {
      result |= kSharedDamaged;
      // An unreadable copy has nothing to merge, so it is handled as absent.
      write = gSync.copy->Prepare(SharedStoreCopy::Shared::Absent, nullptr);
    } else {
      write = gSync.copy->Prepare(SharedStoreCopy::Shared::Changed, theirs.get());
    }
    // Taken before the reset destroys its owner; the files are removed only once that store is
    // closed.
    const std::string aside = theirs->movedAside();
    theirs.reset();
    RemoveCopy(path);
    if (!aside.empty()) RemoveCopy(aside);
  } else {
    write = gSync.copy->Prepare(shared == 1 ? SharedStoreCopy::Shared::Absent : SharedStoreCopy::Shared::Unchanged,
                                nullptr);
  }
  if (store.lastWrite() != before && gSync.figuresChanged) gSync.figuresChanged();
  store.Flush();
  if (!write) {
    // With no write needed there will be no Done, so everything up to now is marked kept here.
    store.Kept(store.lastWrite());
    return result;
  }
  // The file alone must hold every change for its bytes to be the store.
  std::string err;
  // A file behind the last change cannot be handed over, so the write error is reported instead of
  // checkpointing.
  if (store.fileWrite() < store.lastWrite()) err = store.writeError();
  else
    store.Checkpoint(err);
  if (!err.empty()) {
    // Nothing whole to write: the copy in memory is all there is, and it is retried later.
    gSync.copy->Done(false);
    store.NotKept(err);
    return result;
  }
  // Changes made while the browser writes are not covered: if the file holds change 7 and change 8
  // arrives before Done(true), only 7 is marked kept.
  gSync.writing = store.fileWrite();
  return result | kWrite;
}

void WebStoreSync::Done(bool written, const std::string& error) {
  if (!gSync.store || !gSync.copy) return;
  gSync.copy->Done(written);
  if (written) gSync.store->Kept(gSync.writing);
  else
    gSync.store->NotKept(error);
}

void WebStoreSync::NotKept(const std::string& why) {
  if (gSync.store) gSync.store->NotKept(why);
}

bool WebStoreSync::Failing() { return gSync.store && gSync.store->writesFailing(); }

int WebStoreSync::Sessions() { return gSync.store ? static_cast<int>(gSync.store->diary().size()) : 0; }

}  // namespace lull

extern "C" {
EMSCRIPTEN_KEEPALIVE int lull_store_prepare(int shared, const char* path) {
  // A std::string must not be built from a null pointer, so null becomes empty text.
  return lull::WebStoreSync::Prepare(shared, path ? path : "");
}
EMSCRIPTEN_KEEPALIVE void lull_store_done(int written, const char* error) {
  lull::WebStoreSync::Done(written != 0, error ? error : "");
}
EMSCRIPTEN_KEEPALIVE void lull_store_not_kept(const char* why) { lull::WebStoreSync::NotKept(why ? why : ""); }
EMSCRIPTEN_KEEPALIVE int lull_store_failing() { return lull::WebStoreSync::Failing() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int lull_store_sessions() { return lull::WebStoreSync::Sessions(); }
}
