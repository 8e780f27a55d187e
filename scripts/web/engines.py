"""The three browser engines as drivers with the few actions the page's checks need: navigate,
evaluate a JavaScript expression (a promise is awaited; the value comes back through JSON), touch
(fingers down, moved and up, in CSS pixels), screenshot, reload and back.

  CdpDriver         Chromium over the DevTools protocol (the tab browser_test.Page speaks to)
  WebDriverClassic  WebKitGTK: WebKitWebDriver starting MiniBrowser in automation mode (W3C WebDriver)
  BiDiDriver        Firefox ESR over WebDriver BiDi on its remote-debugging websocket

open_webkit(profile, width, height) and open_firefox(profile, width, height) start a browser and
return its driver; close() ends it and every process it started.
"""
import base64
import json
import os
import shutil
import signal
import socket
import subprocess
import time
import urllib.error
import urllib.request

import websocket


class Failure(Exception):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def end_group(proc):
    """Ends a process started in a session of its own, and everything it started."""
    if not proc:
        return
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
    for _ in range(50):
        try:
            os.killpg(proc.pid, 0)
        except ProcessLookupError:
            break
        time.sleep(0.05)


class Driver:
    """What every engine offers; the waits are written here once."""
    name = "?"
    fingers_at_once = 5  # touch points the engine's automation can hold down together
    audio_output = True  # the browser has somewhere to play sound (an audio context can run)

    def navigate(self, url):
        raise NotImplementedError

    def eval(self, expression):
        raise NotImplementedError

    def touch(self, kind, points):
        """kind "start" (the fingers of `points` that are new go down), "move" (each of `points`, as
        (x, y, id), is now there) or "end" (every finger lifts)."""
        raise NotImplementedError

    def screenshot(self, path):
        raise NotImplementedError

    def key(self, kind, value):
        """kind "down" or "up" of the key `value` (" " is the space bar)."""
        raise NotImplementedError

    def reload(self):
        before = self.eval("performance.timeOrigin")
        self._reload()
        self.wait(f"performance.timeOrigin !== {before!r}", 60, "the reloaded page")

    def back(self):
        self.eval("(history.back(), true)")

    def close(self):
        pass

    def wait(self, expression, seconds, what):
        end = time.time() + seconds
        while time.time() < end:
            try:
                if self.eval(expression):
                    return
            except Failure:
                pass
            time.sleep(0.2)
        raise Failure(f"{self.name}: timed out after {seconds} s waiting for {what}")

    def saved_screenshot(self, path, data):
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        print(f"  screenshot: {path}", flush=True)


class CdpDriver(Driver):
    """Chromium's tab (a browser_test.Page) behind the common actions."""
    name = "chromium"
    KINDS = {"start": "touchStart", "move": "touchMove", "end": "touchEnd"}

    def __init__(self, page):
        self.page = page

    def navigate(self, url):
        self.page.call("Page.navigate", url=url)

    def eval(self, expression):
        return self.page.eval(expression)

    def touch(self, kind, points):
        self.page.touch(self.KINDS[kind], [] if kind == "end" else points)

    def key(self, kind, value):
        code = {" ": ("Space", 32)}[value]
        self.page.call("Input.dispatchKeyEvent", type="keyDown" if kind == "down" else "keyUp", key=value,
                       code=code[0], windowsVirtualKeyCode=code[1])

    def screenshot(self, path):
        self.page.screenshot(path)

    def _reload(self):
        self.page.call("Page.reload")


class PointerFingers:
    """Fingers as W3C pointer input sources of type "touch" (WebDriver classic and BiDi share the
    action format): one source per finger, kept down between calls."""

    def __init__(self, perform):
        self.perform = perform  # sends a list of input sources' actions
        self.down = set()

    def touch(self, kind, points):
        if kind == "end":
            sources = [self.source(i, [{"type": "pointerUp", "button": 0}]) for i in sorted(self.down)]
            self.down.clear()
        else:
            sources = []
            for x, y, i in points:
                steps = [{"type": "pointerMove", "x": int(round(x)), "y": int(round(y)), "origin": "viewport",
                          "duration": 0}]
                if i not in self.down:
                    steps.append({"type": "pointerDown", "button": 0})
                    self.down.add(i)
                sources.append(self.source(i, steps))
        if sources:
            # Every source in one call has as many ticks: the shorter ones wait a tick.
            ticks = max(len(s["actions"]) for s in sources)
            for s in sources:
                s["actions"] += [{"type": "pause", "duration": 0}] * (ticks - len(s["actions"]))
            self.perform(sources)

    def key(self, kind, value):
        self.perform([{"type": "key", "id": "keyboard",
                       "actions": [{"type": "keyDown" if kind == "down" else "keyUp", "value": value}]}])

    @staticmethod
    def source(i, actions):
        return {"type": "pointer", "id": f"finger{i}", "parameters": {"pointerType": "touch"}, "actions": actions}


class WebDriverClassic(Driver):
    """A W3C WebDriver session over HTTP."""

    def __init__(self, name, base, capabilities, driver_proc):
        self.name = name
        self.base = base
        self.proc = driver_proc
        self.session = None
        reply = None
        for _ in range(100):
            try:
                reply = self.request("POST", "/session", {"capabilities": capabilities})
                break
            except (urllib.error.URLError, ConnectionError):
                time.sleep(0.2)
            except TimeoutError:
                break
        if reply is None:
            end_group(driver_proc)
            raise Failure(f"{name}: the WebDriver server started no browser")
        self.session = reply["sessionId"]
        self.fingers = PointerFingers(lambda sources: self.command("POST", "/actions", {"actions": sources}))

    def request(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        req = urllib.request.Request(self.base + path, data=data, method=method,
                                     headers={"Content-Type": "application/json; charset=utf-8"})
        try:
            with urllib.request.urlopen(req, timeout=120) as r:
                return json.load(r)["value"]
        except urllib.error.HTTPError as e:
            detail = e.read().decode(errors="replace")
            raise Failure(f"{self.name}: {method} {path}: {e.code} {detail[:400]}") from None

    def command(self, method, path, body=None):
        return self.request(method, f"/session/{self.session}{path}", body)

    def navigate(self, url):
        self.command("POST", "/url", {"url": url})

    def eval(self, expression):
        script = ("var done = arguments[arguments.length - 1];"
                  f"Promise.resolve().then(function () {{ return ({expression}); }})"
                  ".then(function (v) { done(JSON.stringify(v === undefined ? null : v)); },"
                  " function (e) { done(JSON.stringify({__failed: String(e)})); });")
        text = self.command("POST", "/execute/async", {"script": script, "args": []})
        value = json.loads(text) if isinstance(text, str) else text
        if isinstance(value, dict) and "__failed" in value:
            raise Failure(f"{self.name}: {expression}: {value['__failed']}")
        return value

    def touch(self, kind, points):
        self.fingers.touch(kind, points)

    def key(self, kind, value):
        self.fingers.key(kind, value)

    def screenshot(self, path):
        self.saved_screenshot(path, self.command("GET", "/screenshot"))

    def _reload(self):
        self.command("POST", "/refresh", {})

    def close(self):
        if self.session:
            try:
                self.command("DELETE", "")
            except Exception:
                pass
        end_group(self.proc)


class BiDiDriver(Driver):
    """WebDriver BiDi over a websocket: commands by id, events skipped."""

    def __init__(self, name, ws_url, browser_proc):
        self.name = name
        self.proc = browser_proc
        # The remote agent refuses a websocket that names an origin.
        self.ws = None
        for _ in range(300):
            try:
                self.ws = websocket.create_connection(ws_url, timeout=120, suppress_origin=True)
                break
            except (ConnectionError, OSError, websocket.WebSocketException):
                time.sleep(0.2)
        if not self.ws:
            raise Failure(f"{name}: no WebDriver BiDi socket at {ws_url}")
        self.next_id = 0
        self.call("session.new", capabilities={"alwaysMatch": {"acceptInsecureCerts": True}})
        self.context = self.call("browsingContext.getTree")["contexts"][0]["context"]
        self.fingers = PointerFingers(
            lambda sources: self.call("input.performActions", context=self.context, actions=sources))

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == mine:
                if message.get("type") == "error":
                    raise Failure(f"{self.name}: {method}: {message.get('error')}: {message.get('message')}")
                return message.get("result", {})

    def navigate(self, url):
        self.call("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def eval(self, expression):
        result = self.call("script.evaluate", target={"context": self.context}, awaitPromise=True,
                           expression=f"Promise.resolve({expression}).then(function (v) {{"
                                      " return JSON.stringify(v === undefined ? null : v); })")
        if result.get("type") == "exception":
            details = result.get("exceptionDetails", {})
            raise Failure(f"{self.name}: {expression}: {details.get('text')}")
        return json.loads(result["result"]["value"])

    def touch(self, kind, points):
        self.fingers.touch(kind, points)

    def key(self, kind, value):
        self.fingers.key(kind, value)

    def screenshot(self, path):
        self.saved_screenshot(path, self.call("browsingContext.captureScreenshot", context=self.context)["data"])

    def _reload(self):
        self.call("browsingContext.reload", context=self.context, wait="complete")

    def set_viewport(self, width, height, ratio):
        self.call("browsingContext.setViewport", context=self.context,
                  viewport={"width": width, "height": height}, devicePixelRatio=ratio)

    def close(self):
        try:
            self.call("session.end")
        except Exception:
            pass
        end_group(self.proc)


def webkit_minibrowser():
    for d in ("/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib"):
        for version in ("webkit2gtk-4.1", "webkit2gtk-4.0", "webkitgtk-6.0"):
            path = os.path.join(d, version, "MiniBrowser")
            if os.access(path, os.X_OK):
                return path
    return None


def open_webkit(profile, width, height):
    """WebKitGTK's MiniBrowser under WebKitWebDriver, a page of width x height CSS pixels."""
    driver_bin, browser = shutil.which("WebKitWebDriver"), webkit_minibrowser()
    if not driver_bin or not browser:
        raise Failure("Debian's webkit2gtk-driver is needed (apt-get install webkit2gtk-driver)")
    port = free_port()
    env = dict(os.environ, HOME=profile, XDG_DATA_HOME=os.path.join(profile, "data"),
               XDG_CACHE_HOME=os.path.join(profile, "cache"))
    proc = subprocess.Popen([driver_bin, f"--port={port}"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            env=env, start_new_session=True)
    capabilities = {"alwaysMatch": {"webkitgtk:browserOptions": {
        "binary": browser, "args": ["--automation", f"--geometry={width}x{height}",
                                    "--enable-webgl=true", "--enable-write-console-messages-to-stdout=true"]}}}
    try:
        driver = WebDriverClassic("webkitgtk", f"http://127.0.0.1:{port}", capabilities, proc)
        # WebKitGTK's automation has one pointer: a "touch" pointer arrives as the mouse.
        driver.fingers_at_once = 1
        # The window's size is its outside; the page is what is left inside its frame.
        for _ in range(3):
            inner = driver.eval("[innerWidth, innerHeight]")
            rect = driver.command("GET", "/window/rect")
            if inner == [width, height]:
                break
            driver.command("POST", "/window/rect", {"width": rect["width"] + width - inner[0],
                                                    "height": rect["height"] + height - inner[1]})
            time.sleep(0.3)
    except Exception:
        end_group(proc)
        raise
    return driver


FIREFOX_PREFS = {
    # WebGL2 on a machine whose only GL is a software one.
    "webgl.force-enabled": True,
    "webgl.disable-fail-if-major-performance-caveat": True,
    "gfx.webrender.software": True,
    # Nothing of a first start between the test and the page.
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    # Sound starts after a gesture, as on a phone: the test's touches are the gesture.
    "media.autoplay.default": 0,
}


def open_firefox(profile, width, height):
    """Firefox ESR with a profile of its own, spoken to over WebDriver BiDi."""
    browser = shutil.which("firefox-esr") or shutil.which("firefox")
    if not browser:
        raise Failure("Debian's firefox-esr is needed (apt-get install firefox-esr)")
    with open(os.path.join(profile, "user.js"), "w") as f:
        for k, v in FIREFOX_PREFS.items():
            f.write(f"user_pref({json.dumps(k)}, {json.dumps(v)});\n")
    port = free_port()
    proc = subprocess.Popen([browser, "--profile", profile, "--no-remote", "--new-instance",
                             f"--remote-debugging-port={port}", f"--width={width}", f"--height={height}",
                             "about:blank"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True,
                            env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1"))
    try:
        driver = BiDiDriver("firefox", f"ws://127.0.0.1:{port}/session", proc)
        driver.set_viewport(width, height, 1)
        # Without a sound server an audio context of Firefox never starts (its resume() never
        # settles); the page's asking for sound is still checked.
        driver.audio_output = bool(os.environ.get("PULSE_SERVER") or os.path.exists(
            os.path.join(os.environ.get("XDG_RUNTIME_DIR", "/nonexistent"), "pulse", "native")))
    except Exception:
        end_group(proc)
        raise
    return driver
