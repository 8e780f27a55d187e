#!/usr/bin/python3
"""Where a page's start-up goes, in headless Chromium: performance.now() at each step the browser
can see from outside the program, a fresh profile each run.

  wasm_compile    the program's streaming compilation was asked for
  wasm_ready      it was compiled and instantiated
  runtime_init    the runtime is up (main is next)
  gl_context      the WebGL2 context was asked for, and made (_end)
  audio_context   the sound's audio context was asked for, and made (_end)
  first_raf       the frame loop asked for its first animation frame
  first_frame     the program's first frame ended (its own clock)

and when each of the site's files finished downloading.

usage: startup_marks.py SITE_DIR [RUNS]   (lull's site or the bare page's, build-web/bare-site)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402

# Evaluated in the page before any of its scripts: wraps what the page calls to note the times.
HOOKS = r"""
window.__marks = {};
(function () {
  var mark = function (k) { if (!(k in window.__marks)) window.__marks[k] = performance.now(); };
  var wrapPromise = function (obj, name, key) {
    var f = obj[name];
    if (!f) return;
    obj[name] = function () {
      mark(key);
      return f.apply(this, arguments).then(function (r) { mark('wasm_ready'); return r; });
    };
  };
  wrapPromise(WebAssembly, 'instantiateStreaming', 'wasm_compile');
  wrapPromise(WebAssembly, 'instantiate', 'wasm_compile');
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function () {
    mark('gl_context');
    var r = getContext.apply(this, arguments);
    mark('gl_context_end');
    return r;
  };
  var raf = window.requestAnimationFrame;
  window.requestAnimationFrame = function (cb) { mark('first_raf'); return raf.call(window, cb); };
  var Audio = window.AudioContext;
  if (Audio) {
    var Noted = function (o) { mark('audio_context'); var r = o ? new Audio(o) : new Audio(); mark('audio_context_end'); return r; };
    Noted.prototype = Audio.prototype;
    window.AudioContext = Noted;
  }
  // The page's `var Module = {...}` lands here; the runtime calls onRuntimeInitialized before main.
  Object.defineProperty(window, 'Module', { configurable: true, get: function () { return undefined; },
    set: function (m) {
      delete window.Module;
      window.Module = m;
      var before = m.onRuntimeInitialized;
      m.onRuntimeInitialized = function () { mark('runtime_init'); if (before) before(); };
    } });
})();
"""
TIMES = "JSON.parse((Module.UTF8ToString || UTF8ToString)(Module._lull_frame_times()))"


def one(site):
    with bt.phone_page(site, "lull-marks-") as (page, url):
        page.call("Page.enable")
        page.call("Page.addScriptToEvaluateOnNewDocument", source=HOOKS)
        page.call("Page.navigate", url=url)
        page.wait(f"typeof Module !== 'undefined' && Module._lull_frame_times && {TIMES}.frames > 0", 120,
                  "the first frame")
        marks = page.eval("window.__marks")
        marks["first_frame"] = page.eval(f"{TIMES}.first_frame_end_ms")
        files = page.eval("performance.getEntriesByType('resource')"
                          ".map(function (e) { return [e.name.split('/').pop(), e.responseEnd]; })")
        return marks, files


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    site = os.path.abspath(argv[1])
    for run in range(int(argv[2]) if len(argv) > 2 else 3):
        marks, files = one(site)
        steps = ", ".join(f"{k} {v:.0f}" for k, v in sorted(marks.items(), key=lambda kv: kv[1]))
        print(f"run {run + 1} (ms from navigation): {steps}")
        print("  downloaded: " + ", ".join(f"{name} {end:.0f}" for name, end in files))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
