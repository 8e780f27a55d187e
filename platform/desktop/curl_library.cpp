/*
 * Loads libcurl at run time and fills a table of its entry points, all or nothing. The first call
 * to Get() or loadError() triggers the load; both then read the same process-wide result, which
 * holds either the full table or an error text. A failed load is kept too, so later calls do not
 * try again.
 */
#include "platform/desktop/curl_library.h"

#include <dlfcn.h>

#include <optional>

namespace lull {
namespace {

struct Loaded {
  std::optional<CurlLibrary> library;
  std::string error;
};

template <typename F> bool Resolve(void* handle, const char* name, F& out, std::string& error) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  // Only the first missing name is recorded; later ones leave the text alone.
  if (!out && error.empty()) error = std::string("libcurl has no ") + name;
  return out != nullptr;
}

Loaded Load() {
  Loaded l;
  // The soname of the library the headers describe; it stays loaded for the rest of the process
  // (other code may hold handles of its own, and libcurl's global state is never undone).
  void* h = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    // dlerror() clears its message when read, so it is called once and the result kept.
    const char* why = dlerror();
    l.error = std::string("libcurl could not be loaded: ") + (why ? why : "libcurl.so.4 not found");
    return l;
  }
  CurlLibrary c{};
  std::string& e = l.error;
  // The single & runs every lookup even after one fails, where && would stop. One missing name
  // makes ok false and leaves library empty.
  bool ok = Resolve(h, "curl_global_init", c.global_init, e) & Resolve(h, "curl_easy_init", c.easy_init, e) &
            Resolve(h, "curl_easy_cleanup", c.easy_cleanup, e) & Resolve(h, "curl_easy_setopt", c.easy_setopt, e) &
            Resolve(h, "curl_easy_getinfo", c.easy_getinfo, e) & Resolve(h, "curl_easy_strerror", c.easy_strerror, e) &
            Resolve(h, "curl_multi_init", c.multi_init, e) & Resolve(h, "curl_multi_cleanup", c.multi_cleanup, e) &
            Resolve(h, "curl_multi_add_handle", c.multi_add_handle, e) &
            Resolve(h, "curl_multi_remove_handle", c.multi_remove_handle, e) &
            Resolve(h, "curl_multi_perform", c.multi_perform, e) & Resolve(h, "curl_multi_poll", c.multi_poll, e) &
            Resolve(h, "curl_multi_info_read", c.multi_info_read, e) &
            Resolve(h, "curl_slist_append", c.slist_append, e) &
            Resolve(h, "curl_slist_free_all", c.slist_free_all, e) & Resolve(h, "curl_url", c.url, e) &
            Resolve(h, "curl_url_cleanup", c.url_cleanup, e) & Resolve(h, "curl_url_set", c.url_set, e) &
            Resolve(h, "curl_url_get", c.url_get, e) & Resolve(h, "curl_free", c.free, e);
  if (ok) l.library = c;
  return l;
}

const Loaded& Instance() {
  // A local static is initialised once even when threads race here; the others wait.
  static const Loaded loaded = Load();
  return loaded;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
  const Loaded& l = Instance();
  return l.library ? &*l.library : nullptr;
}

std::string CurlLibrary::loadError() { return Instance().error; }

}  // namespace lull
