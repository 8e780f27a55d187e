#!/usr/bin/python3
"""The browser build in a real browser: headless Chromium driven over the DevTools protocol.

A phone-sized page with touch: a relaxed slow stroke of real touch events for 15 s is one stored
session in the page's report; after a reload the statistics are still there; two fingers show the
pause overlay; the canvas has the page's size times devicePixelRatio and follows a rotation; the
back gesture is the back key; with the server stopped a reload still starts from the service
worker; and a browser that keeps nothing still runs, saying so once. Then storage_checks.py: the
kept data with several tabs, a hidden page, refused writes, damage and updates. Screenshots of the
menu, the session and the statistics page go to OUT_DIR.

usage: browser_test.py SITE_DIR OUT_DIR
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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import a11y_checks  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT, SCALE = 360, 640, 2  # CSS pixels of a phone, and its devicePixelRatio


class Failure(Exception):
    pass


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
        page.call("Page.navigate", url=url)
        page.started()
        time.sleep(1.5)
        page.screenshot(os.path.join(out, "menu.png"))
        a11y_checks.dom(page, check)

        w, h, cw, ch, ratio = canvas_size(page)
        check((w, h) == (round(cw * ratio), round(ch * ratio)),
              f"the canvas is the page in CSS pixels x devicePixelRatio ({w}x{h} for {cw}x{ch} x {ratio})")
        first = page.report()
        lines = log_lines(first)
        check(any(l.startswith("Web canvas:") and "OpenGL ES 3.0" in l for l in lines), "the renderer runs on WebGL2")
        check(not first["crash_reports"], "no crash report at start")

        check(page.eval("window.lull.audio().length > 0 && window.lull.audio().every(function (s) { return s !== 'running'; })"),
              "the page is silent before the first touch")

        # One relaxed slow stroke of 15 s, then lift.
        x, y = stroke(page, 15, os.path.join(out, "session.png"), at=9)
        page.touch("touchEnd", [])
        page.wait("window.lull.report().log.some(function (l) { return l.line === 'Session Saved!'; })", 20,
                  "the session to be saved")
        report = page.report()
        check(log_lines(report).count("Session Saved!") == 1, "the stroke is one stored session")
        stored = report["store"]
        check(page.eval("window.lull.audio().length > 0 && window.lull.audio().every(function (s) { return s === 'running'; })"),
              "sound plays after the first touch")
        time.sleep(3)  # the menu back
        a11y_checks.act(page, check)
        stored = page.report()["store"]
        # Every committed write is saved: wait for the save that follows the session's.
        page.wait("(function (s) { return s.saves > 0 && !s.saving && !s.pending; })(window.lull.storage())", 20,
                  "the kept files to be saved")

        # Reload: the statistics survived.
        page.reload()
        page.started()
        again = page.report()
        check(again["store"] == stored, "the store after a reload is the one before it")
        check("Session Saved!" not in log_lines(again), "a reload neither loses nor repeats a session")

        # The statistics page: the arrow under the menu, once the menu has settled.
        time.sleep(3)
        # The arrow rests 1086 of the 1136 units of the screen's height below its top.
        page.touch("touchStart", [(WIDTH / 2, HEIGHT * 0.955, 0)])
        time.sleep(0.1)
        page.touch("touchEnd", [])
        # The page scrolls and its figures are filled in as it shows; a loaded machine's software
        # rendering makes frames slow, so the figures are waited for.
        count_js = ("(function (f) { for (var p in f) if (/Stats Page\\/Table\\/Values\\/Count$/.test(p))"
                    " return f[p].Text.text; })(window.lull.report().final)")
        try:
            page.wait(f"{count_js} === '1'", 20, "the statistics page's count")
            a11y_checks.run(page, check)
        except Failure:
            before = page.eval("window.lull.frames()")
            time.sleep(1)
            print(f"  frames in a second: {page.eval('window.lull.frames()') - before}; count: {page.eval(count_js)!r};"
                  f" console: {page.console[-5:]}", file=sys.stderr)
            raise
        finally:
            time.sleep(1)
            page.screenshot(os.path.join(out, "statistics.png"))
        check(page.eval(count_js) == "1", "the statistics page counts the one session")
        # The back gesture is the back key: from the statistics page to the menu.
        page.eval("history.back()")
        time.sleep(2.5)
        page.screenshot(os.path.join(out, "menu_again.png"))
        check(page.eval("location.href") == url, "the back gesture stays on the page")

        # Two fingers hold the session still and show the pause overlay.
        def pause_shown():
            return any(c.get("PauseStats", {}).get("show") for c in page.report()["final"].values())
        check(not pause_shown(), "no pause overlay before the second finger")
        stroke(page, 4, second_finger_at=3)
        time.sleep(0.6)
        page.screenshot(os.path.join(out, "pause.png"))
        shown = pause_shown()
        page.touch("touchEnd", [])
        check(shown, "two fingers show the pause overlay")
        time.sleep(4)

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


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    os.makedirs(argv[2], exist_ok=True)
    return run(os.path.abspath(argv[1]), os.path.abspath(argv[2]))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
