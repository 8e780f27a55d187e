#!/usr/bin/python3
"""The browser build in a real browser: headless Chromium driven over the DevTools protocol.

A phone-sized page with touch: a relaxed slow stroke of real touch events for 15 s is one stored
session in the page's report; after a reload the statistics are still there; two fingers show the
pause overlay; the canvas has the page's size times devicePixelRatio and follows a rotation; the
back gesture is the back key; with the server stopped a reload still starts from the service
worker; and a browser that keeps nothing still runs, saying so once. Then storage_checks.py: the
kept data with several tabs, a hidden page, refused writes, damage and updates. Screenshots of the
menu, the session and the statistics page go to OUT_DIR. Then the session checks (session_checks.py)
in WebKitGTK and Firefox ESR, on the caller's display or an Xvfb of their own.

usage: browser_test.py SITE_DIR OUT_DIR [ENGINES]   (ENGINES: a comma-separated choice of
       chromium, webkitgtk, firefox; all three when left out)
"""
import base64
import contextlib
import json
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket

import a11y_checks  # noqa: E402
import engines
import session_checks

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT, SCALE = 360, 640, 2  # CSS pixels of a phone, and its devicePixelRatio


Failure = engines.Failure


def check(condition, what):
    if not condition:
        raise Failure(what)
    print(f"  ok: {what}", flush=True)


class Page:
    """One tab, spoken to over its DevTools socket."""

    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.console = []

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("method") == "Runtime.consoleAPICalled":
                args = message["params"].get("args", [])
                self.console.append(" ".join(str(a.get("value", "")) for a in args))
            if message.get("id") == mine:
                if "error" in message:
                    raise Failure(f"{method}: {message['error']}")
                return message.get("result", {})

    def eval(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise Failure(f"{expression}: {details.get('text')} {details.get('exception', {}).get('description', '')}")
        return result["result"].get("value")

    def wait(self, expression, seconds, what):
        end = time.time() + seconds
        while time.time() < end:
            try:
                if self.eval(expression):
                    return
            except Failure:
                pass
            time.sleep(0.2)
        raise Failure(f"timed out after {seconds} s waiting for {what}")

    def report(self):
        return json.loads(self.eval("JSON.stringify(window.lull.report())"))

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        print(f"  screenshot: {path}", flush=True)

    def touch(self, kind, points):
        # Points in CSS pixels, each (x, y, id).
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1} for x, y, i in points])

    def reload(self, **params):
        """Reloads and waits until the new document has replaced the old one."""
        before = self.eval("performance.timeOrigin")
        self.call("Page.reload", **params)
        self.wait(f"performance.timeOrigin !== {before!r}", 60, "the reloaded page")

    def started(self, seconds=120):
        self.wait("window.lull && window.lull.frames() > 30", seconds, "the program's first frames")


def log_lines(report):
    return [entry["line"] for entry in report["log"]]


def stroke(page, seconds, screenshot=None, at=None, second_finger_at=None):
    """A relaxed figure-of-eight at an even, slow pace, one touch move per 1/30 s."""
    # It begins on the blob, above the settings card (a press there would take the card or drag the
    # menu to the statistics page).
    cx, cy, r = WIDTH / 2, HEIGHT * 0.3, WIDTH * 0.3
    page.touch("touchStart", [(cx, cy, 0)])
    start = time.time()
    shot_done = second = False
    while True:
        t = time.time() - start
        if t >= seconds:
            break
        # About 100 CSS px (15 mm) per second along the curve: an unhurried finger.
        a = t * 0.8
        x, y = cx + r * math.sin(a), cy + r * 0.6 * math.sin(2 * a)
        points = [(x, y, 0)]
        if second_finger_at is not None and t >= second_finger_at:
            points.append((cx, cy - 150, 1))
            if not second:
                page.touch("touchStart", points)
                second = True
        page.touch("touchMove", points)
        if screenshot and not shot_done and t >= at:
            page.screenshot(screenshot)
            shot_done = True
        time.sleep(1 / 30)
    return (x, y)


def serve(site):
    server = subprocess.Popen([sys.executable, os.path.join(HERE, "serve.py"), site, "0"],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    line = server.stdout.readline()
    if "http://" not in line:
        server.kill()
        raise Failure(f"the site server did not start: {line}")
    return server, line[line.index("http://"):].split()[0]


def open_browser(profile):
    browser = shutil.which("chromium")
    if not browser:
        raise Failure("Debian's chromium is needed (apt-get install chromium)")
    flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             # A loaded machine must not make the browser treat the page as in the background.
             "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
             "--disable-backgrounding-occluded-windows",
             f"--user-data-dir={profile}",
             f"--window-size={WIDTH},{HEIGHT}", "--remote-debugging-port=0", "about:blank"]
    if os.getuid() == 0:
        flags.append("--no-sandbox")
    # A session of its own, so closing it ends its helper processes too (they write into the profile).
    proc = subprocess.Popen([browser] + flags, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    port_file = os.path.join(profile, "DevToolsActivePort")
    for _ in range(300):
        if os.path.exists(port_file) and open(port_file).read().strip():
            break
        time.sleep(0.1)
    else:
        close_browser(proc, None)
        raise Failure("chromium did not open its DevTools port")
    port = open(port_file).read().split()[0]
    targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
    page_target = next(t for t in targets if t["type"] == "page")
    return proc, Page(page_target["webSocketDebuggerUrl"])


def close_browser(proc, profile):
    """Ends the browser and every process it started, then removes its profile folder."""
    if proc:
        for sig, wait in ((signal.SIGTERM, 10), (signal.SIGKILL, 5)):
            try:
                os.killpg(proc.pid, sig)
            except ProcessLookupError:
                break
            try:
                proc.wait(wait)
                break
            except subprocess.TimeoutExpired:
                continue
        # The group's last helpers may still be on their way out.
        for _ in range(50):
            try:
                os.killpg(proc.pid, 0)
            except ProcessLookupError:
                break
            time.sleep(0.05)
    if profile:
        for _ in range(20):
            shutil.rmtree(profile, ignore_errors=True)
            if not os.path.exists(profile):
                break
            time.sleep(0.1)


@contextlib.contextmanager
def phone_page(site, prefix, width=540, height=960):
    """A fresh browser (profile folder named `prefix`...) with one page of width x height CSS pixels
    as a phone shows it, the site served: yields (page, url); both are closed after."""
    server, url = serve(site)
    profile = tempfile.mkdtemp(prefix=prefix)
    proc = None
    try:
        proc, page = open_browser(profile)
        page.call("Runtime.enable")
        page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=True)
        yield page, url
    finally:
        server.terminate()
        close_browser(proc, profile)


def phone(page):
    page.call("Runtime.enable")
    page.call("Page.enable")
    page.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=SCALE,
              mobile=True, screenOrientation={"type": "portraitPrimary", "angle": 0})
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)


def wake_lock_across_hiding(page):
    """A browser lets the wake lock go while the page is hidden: back in front mid-session, the
    page takes it again."""
    lock = "JSON.stringify([document.visibilityState, window.lull.wakeLock().state])"
    page.touch("touchStart", [(WIDTH / 2, HEIGHT * 0.3, 0)])
    for i in range(45):
        page.touch("touchMove", [(WIDTH / 2 + 40 * math.sin(i / 10), HEIGHT * 0.3 + i, 0)])
        time.sleep(1 / 30)
    page.wait("window.lull.wakeLock().state === 'held'", 10, "the session's wake lock")
    other = page.call("Target.createTarget", url="about:blank", background=False)["targetId"]
    try:
        page.wait("document.visibilityState === 'hidden'", 10, "the page to be hidden behind another tab")
        check(page.eval(lock) == '["hidden","none"]', "hidden, the page holds no wake lock")
    finally:
        page.call("Target.closeTarget", targetId=other)
    page.wait("document.visibilityState === 'visible' && window.lull.wakeLock().state === 'held'", 10,
              "the wake lock taken again")
    print("  ok: back in front mid-session, the page takes the wake lock again", flush=True)
    page.touch("touchEnd", [])
    page.wait("window.lull.wakeLock().state === 'none'", 30, "the wake lock let go at the menu")


def pointer_fingers(page):
    """A browser that sends a finger only as pointer events of type "touch" (touch events off):
    the page makes them fingers, two of them the pause. Dispatched from the page's script into a
    fresh document, which has seen no touch event."""
    page.reload()
    page.started()
    time.sleep(2)
    send = ("(function (type, id, x, y) { document.getElementById('canvas').dispatchEvent(new PointerEvent(type,"
            " { pointerType: 'touch', pointerId: id, isPrimary: id === 1, clientX: x, clientY: y, bubbles: true,"
            " cancelable: true })); return true; })")
    sensor = ("(function (f) { for (var p in f) if (f[p].TouchSensor) return f[p].TouchSensor; })"
              "(window.lull.report().final)")
    cx, cy = WIDTH / 2, HEIGHT * 0.3
    page.eval(f"{send}('pointerdown', 1, {cx}, {cy})")
    for i in range(60):
        page.eval(f"{send}('pointermove', 1, {cx + 60 * math.sin(i / 12)}, {cy + 40 * math.sin(i / 6)})")
        if i == 45:
            page.eval(f"{send}('pointerdown', 2, {cx}, {cy - 150})")
        elif i > 45:
            page.eval(f"{send}('pointermove', 2, {cx}, {cy - 150 + i - 45})")
        time.sleep(1 / 30)
    time.sleep(0.6)
    state = page.eval(sensor)
    shown = page.eval(session_checks.PAUSE_SHOWN)
    page.eval(f"{send}('pointerup', 2, {cx}, {cy - 135})")
    page.eval(f"{send}('pointerup', 1, {cx}, {cy})")
    check(state["isRunning"] and page.eval("window.lull.wakeLock().wanted"),
          "pointer events of type touch are a finger that starts a session")
    check(shown, "two touch pointers are two fingers: the pause overlay shows")
    page.wait("!window.lull.wakeLock().wanted", 30, "the session to close")


def downloads(page):
    """The page's fetched files: (name, bytes as sent, bytes decoded, ms from navigation to arrival)."""
    return page.eval("performance.getEntriesByType('resource').map(function (e) {"
                     " return [e.name.split('/').pop().split('?')[0], e.encodedBodySize, e.decodedBodySize,"
                     " e.responseEnd]; })")


def manifest_checks(page):
    """Installable, with one theme colour, a maskable icon and no locked orientation."""
    errors = page.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
    check(not errors, f"Chromium finds nothing against installing the page ({errors})")
    manifest = page.eval("fetch('manifest.webmanifest').then(function (r) { return r.json(); })")
    theme = page.eval("document.querySelector('meta[name=theme-color]').content")
    check(theme.lower() == manifest["theme_color"].lower(), f"one theme colour ({theme}, {manifest['theme_color']})")
    check(any("maskable" in i.get("purpose", "") for i in manifest["icons"]), "a maskable icon")
    check(manifest["orientation"] == "any", "the installed app turns with the device")


def canvas_size(page):
    return page.eval("[document.getElementById('canvas').width, document.getElementById('canvas').height,"
                     " innerWidth, innerHeight, devicePixelRatio]")


def run(site, out):
    server, url = serve(site)
    profile = tempfile.mkdtemp(prefix="lull-browser-")
    browser = None
    try:
        browser, page = open_browser(profile)
        phone(page)
        print(f"lull web: browser test on {url}", flush=True)

        def first_visit():
            files = downloads(page)
            check(not [f for f in files if f[0].startswith("lull-cjk")],
                  f"an English first visit downloads no CJK faces ({[f[0] for f in files]})")
            program = [f for f in files if f[0] in ("lull.wasm", "lull.js", "lull.data")]
            check(len(program) == 3 and all(0 < f[1] < f[2] for f in program),
                  f"the program's files come compressed ({program})")
        session_checks.run_session_checks(engines.CdpDriver(page), url, out, WIDTH, HEIGHT, first_visit)
        # The page as a screen reader reads it, and the keyboard alone from the statistics page.
        a11y_checks.dom(page, check)
        a11y_checks.act(page, check)
        time.sleep(2)
        page.touch("touchStart", [(WIDTH / 2, HEIGHT * 0.955, 0)])  # the arrow rests 1086 of 1136 units down
        time.sleep(0.1)
        page.touch("touchEnd", [])
        page.wait(a11y_checks.SHOWING_STATS, 20, "the statistics page")
        a11y_checks.run(page, check)
        # Back to the menu, where the checks below begin their sessions.
        a11y_checks.key(page, "PageUp", "PageUp", 33)
        page.wait("!" + a11y_checks.SHOWING_STATS, 10, "Page Up to return to the menu")
        time.sleep(2)
        w, h, cw, ch, ratio = canvas_size(page)
        check((w, h) == (round(cw * ratio), round(ch * ratio)),
              f"the canvas is the page in CSS pixels x devicePixelRatio ({w}x{h} for {cw}x{ch} x {ratio})")
        time.sleep(3)

        wake_lock_across_hiding(page)
        pointer_fingers(page)

        # Rotation: the canvas follows the page.
        page.call("Emulation.setDeviceMetricsOverride", width=HEIGHT, height=WIDTH, deviceScaleFactor=SCALE,
                  mobile=True, screenOrientation={"type": "landscapePrimary", "angle": 90})
        time.sleep(1.5)
        w, h, cw, ch, ratio = canvas_size(page)
        check((w, h) == (round(cw * ratio), round(ch * ratio)) and w > h, f"the canvas follows a rotation ({w}x{h})")
        page.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=SCALE,
                  mobile=True, screenOrientation={"type": "portraitPrimary", "angle": 0})

        # The page does not scroll or zoom under a finger.
        check(page.eval("window.scrollY === 0 && (!window.visualViewport || window.visualViewport.scale === 1)"),
              "nothing scrolled or zoomed")

        # Offline: the server gone, a reload starts from the service worker's copy.
        page.wait("navigator.serviceWorker.controller !== null", 30, "the service worker to take the page")
        manifest_checks(page)
        server.terminate()
        server.wait()
        server = None
        page.reload()
        page.started()
        check(page.eval("navigator.serviceWorker.controller !== null"), "with the server stopped the page starts from the service worker")

        # A browser that keeps nothing: the program runs, and says so once.
        page.call("Page.addScriptToEvaluateOnNewDocument",
                  source="Object.defineProperty(window, 'indexedDB', { get: function () { return undefined; } });")
        page.reload()
        page.started()
        refused = page.report()
        notes = [l for l in log_lines(refused) if "keeps nothing" in l]
        check(len(notes) == 1 and page.eval("window.lull.storage().refused"),
              "a browser that refuses storage runs and says once that nothing will be kept")
        page.wait("document.getElementById('status').textContent.indexOf('keeps nothing') >= 0", 5,
                  "the page to say that nothing will be kept")
        print("  ok: the page says that nothing will be kept", flush=True)
        # The language is the browser's: a Japanese browser shows the Japanese texts.
        page.call("Page.addScriptToEvaluateOnNewDocument",
                  source="Object.defineProperty(navigator, 'languages', { get: function () { return ['ja-JP', 'en']; } });")
        page.reload()
        page.started()
        titles = [c["Text"]["text"] for p, c in page.report()["final"].items() if "Menu Page" in p and "Text" in c]
        check("ひと休みしましょう" in titles, f"the browser's language chooses the texts ({titles})")
        missing = [l for l in log_lines(page.report()) if "font not found" in l]
        check(not missing, f"offline, a language switched to after the first visit finds its faces ({missing})")
        first_frame = page.eval("window.lull.frameTimes().first_frame_end_ms")
        check(any(f[0] == "lull-cjk.data" and f[3] <= first_frame for f in downloads(page)),
              "a Japanese page has its CJK faces before the first frame")
        # Storage is still refused here: the note comes in the page's language, on one line.
        page.wait("document.getElementById('status').textContent.indexOf('保存しません。記録') >= 0", 5,
                  "the note on storage in Japanese")
        print("  ok: the note on storage is in the page's language", flush=True)
        time.sleep(1.5)
        page.screenshot(os.path.join(out, "menu_japanese.png"))
        # The kept data: several tabs, a hidden page, refused writes, damage, updates (browsers of
        # their own, Chromium only).
        import storage_checks
        try:
            storage_checks.run(site, out)
        except storage_checks.bt.Failure as e:
            raise Failure(str(e)) from e
        print("lull web: the browser test passed", flush=True)
        return 0
    except Failure as e:
        print(f"lull web: browser test failed: {e}", file=sys.stderr, flush=True)
        return 1
    finally:
        if server:
            server.terminate()
        close_browser(browser, profile)


@contextlib.contextmanager
def display():
    """The X display the windowed browsers draw on: the caller's, or an Xvfb of their own."""
    if os.environ.get("DISPLAY"):
        yield
        return
    if not shutil.which("Xvfb"):
        raise Failure("Xvfb is needed for WebKitGTK and Firefox (apt-get install xvfb)")
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    os.close(write)
    number = os.read(read, 16).decode().strip()
    os.close(read)
    os.environ["DISPLAY"] = f":{number}"
    try:
        yield
    finally:
        del os.environ["DISPLAY"]
        engines.end_group(xvfb)


def run_engine(name, open_driver, site, out):
    """The session checks in one windowed engine, a fresh profile, the site served."""
    server, url = serve(site)
    profile = tempfile.mkdtemp(prefix=f"lull-{name}-")
    driver = None
    try:
        print(f"lull web: session checks in {name} on {url}", flush=True)
        # A loaded machine may keep a browser from starting in time: one more try, from scratch.
        for attempt in (1, 2):
            try:
                driver = open_driver(profile, WIDTH, HEIGHT)
                break
            except (Failure, OSError) as e:
                if attempt == 2:
                    raise Failure(f"{name} did not start: {e}") from None
                print(f"  {name} did not start ({e}); once more", flush=True)
                close_browser(None, profile)
                os.makedirs(profile, exist_ok=True)
        session_checks.run_session_checks(driver, url, out, WIDTH, HEIGHT)
        print(f"lull web: the session checks passed in {name}", flush=True)
        return 0
    except (Failure, OSError, websocket.WebSocketException) as e:
        print(f"lull web: browser test failed in {name}: {e}", file=sys.stderr, flush=True)
        return 1
    finally:
        if driver:
            driver.close()
        server.terminate()
        close_browser(None, profile)


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    site, out = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    which = argv[3].split(",") if len(argv) == 4 else ["chromium", "webkitgtk", "firefox"]
    os.makedirs(out, exist_ok=True)
    status = run(site, out) if "chromium" in which else 0
    others = [(n, f) for n, f in (("webkitgtk", engines.open_webkit), ("firefox", engines.open_firefox)) if n in which]
    if others:
        with display():
            for name, open_driver in others:
                status |= run_engine(name, open_driver, site, out)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
