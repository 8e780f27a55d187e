// The GL driver keeps allocations it never frees; the leak check can only name (and pass over)
// them while the driver is loaded, and the driver unloads with the last window. A GlDriverScope
// around opening and closing a window or context leaves what they allocate out of the check, and
// pins every loaded library (the "*_dri.so" and what it brought in) so its name stays on its frames
// and no thread-local block is left behind by an unload: the leak check's tracer reads those at exit
// and crashed on a stale one now and then.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>

#include <string_view>
#endif

namespace lull::testing {

struct GlDriverScope {
#if defined(__SANITIZE_ADDRESS__)
  GlDriverScope() { __lsan_disable(); }
  ~GlDriverScope() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
          std::string_view name = info->dlpi_name ? info->dlpi_name : "";
          if (!name.empty()) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
          return 0;
        },
        nullptr);
    __lsan_enable();
  }
#else
  GlDriverScope() {}  // nothing to do without the leak check (and no unused-variable warning)
#endif
  GlDriverScope(const GlDriverScope&) = delete;
  GlDriverScope& operator=(const GlDriverScope&) = delete;
};

}  // namespace lull::testing
