#include "platform/web/web_device_services.h"

#include <emscripten.h>

namespace lull {

void WebDeviceServices::Vibrate() {
  DeviceServices::Vibrate();
  EM_ASM(
      {
        if (navigator.vibrate instanceof Function) navigator.vibrate($0);
      },
      kVibrationMs);
}

// The browser has the Vibration API: Chromium on Android has it; Safari, WebKit elsewhere and
// desktop Firefox have none, and a page cannot tell whether a phone that has it has a motor.
bool WebDeviceServices::CanVibrate() {
  return EM_ASM_INT({ return navigator.vibrate instanceof Function ? 1 : 0; }) != 0;
}

// The page's script holds the screen wake lock and takes it again when the page comes back from
// the background (a browser releases it whenever the page hides).
void WebDeviceServices::KeepScreenAwake(bool on) {
  DeviceServices::KeepScreenAwake(on);
  EM_ASM(
      {
        if (Module['lullKeepAwake']) Module['lullKeepAwake']($0 != 0);
      },
      on ? 1 : 0);
}

// The browser saves it where the user keeps downloads: a link to the bytes, clicked once. A calendar
// file goes to the share sheet where the browser can share files (a phone's: its calendar takes it
// from there), and to the downloads where it cannot or the sheet fails.
DeviceServices::SavedFile WebDeviceServices::SaveFileForUser(std::string_view name, std::string_view bytes) {
  const std::string fileName(name);
  const int ok = EM_ASM_INT(
      {
        try {
          const data = HEAPU8.slice($1, $1 + $2);
          const name = UTF8ToString($0);
          const type = name.endsWith('.json')  ? 'application/json'
                       : name.endsWith('.ics') ? 'text/calendar'
                                               : 'text/csv';
          const download = function() {
            const url = URL.createObjectURL(new Blob([data], {
              type:
                type
            }));
            const a = document.createElement('a');
            a.href = url;
            a.download = name;
            a.style.display = 'none';
            document.body.appendChild(a);
            a.click();
            a.remove();
            setTimeout(
                function() { URL.revokeObjectURL(url); }, 60000);
          };
          if (type == 'text/calendar' && navigator.share && navigator.canShare && typeof File == 'function') {
            const file = new File([data], name, {
              type:
                type
            });
            if (navigator.canShare({files : [file]})) {
              navigator.share({files : [file]}).catch(function(e) {
                // The user closing the sheet is an answer; anything else falls back to a download.
                if (!e || e.name != 'AbortError') download();
              });
              return 1;
            }
          }
          download();
          return 1;
        } catch (e) {
          return 0;
        }
      },
      fileName.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  if (!ok) return {false, {}, "the browser refused the download"};
  return {true, fileName, {}};
}

std::string WebDeviceServices::SiteAddress() {
  // The page's address without its query or fragment: what a calendar entry links back to.
  const int length = EM_ASM_INT({ return lengthBytesUTF8(location.origin + location.pathname); });
  std::string out(static_cast<size_t>(length) + 1, '\0');
  EM_ASM({ stringToUTF8(location.origin + location.pathname, $0, $1); }, out.data(), length + 1);
  out.resize(static_cast<size_t>(length));
  return out;
}

namespace {

// "guide/" and a page name of lower-case letters and underscores, ".html": the site's own guide.
bool IsGuidePage(std::string_view url) {
  constexpr std::string_view kFolder = "guide/", kExt = ".html";
  if (!url.starts_with(kFolder) || !url.ends_with(kExt) || url.size() <= kFolder.size() + kExt.size()) return false;
  for (char c : url.substr(kFolder.size(), url.size() - kFolder.size() - kExt.size()))
    if (!((c >= 'a' && c <= 'z') || c == '_')) return false;
  return true;
}

}  // namespace

void WebDeviceServices::OpenURL(std::string_view url) {
  if (!IsGuidePage(url)) {
    DesktopDeviceServices::OpenURL(url);
    return;
  }
  DeviceServices::OpenURL(url);
  const std::string page(url);
  EM_ASM(
      {
        var w = window.open(new URL(UTF8ToString($0), document.baseURI).href, '_blank', 'noopener');
        if (w) w.opener = null;
      },
      page.c_str());
}

void WebDeviceServices::Quit() {
  EM_ASM({
    if (Module['lullLeave']) Module['lullLeave']();
  });
}

}  // namespace lull
