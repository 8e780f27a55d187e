#include "platform/web/web_device_services.h"

#include <emscripten.h>

namespace lull {

void WebDeviceServices::Vibrate() {
  DeviceServices::Vibrate();
  EM_ASM({
    if (navigator.vibrate) navigator.vibrate($0);
  }, kVibrationMs);
}

void WebDeviceServices::Quit() {
  EM_ASM({
    if (Module['lullLeave']) Module['lullLeave']();
  });
}

}  // namespace lull
