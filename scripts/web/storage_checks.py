"""The browser build's stored data in headless Chromium (DevTools only), called by browser_test.py.

- Three tabs of one browser doing sessions interleaved (two at once, then the third): every
  session is in a fresh tab, the totals agree with the diary, and each tab shows the others'
  sessions within a second.
- A session after the page was frozen for 40 s (no frames, as a hidden tab): its stored start is
  the real time.
- A 20 kB quota, then the storage cleared while the page is open: no "Session Saved!", the
  statistics page says they could not be saved; once storage is back nothing is lost.
- A tab closed in the middle of a write: nothing saved before is lost and the store still opens.
- A tab that holds the store's lock for ever: a write gives up, and saves once the lock is free.
- A damaged stored file: set aside, told once on the statistics page, its copy downloadable.
- Two builds served one after the other: a page never runs one build's script with another's
  program or data, and the new build is taken whole.
"""
import base64
import contextlib
import functools
import http.server
import json
import math
import os
import shutil
import tempfile
import threading
import time
import urllib.error
import urllib.request

import browser_test as bt

NOT_SAVED = "Your statistics could not be saved."


def tab_list(port):
    return json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))


def new_tab(port, url):
    """A tab of its own window, so that it draws while the others do (a tab behind another gets no
    frames)."""
    version = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/version"))
    browser = bt.Page(version["webSocketDebuggerUrl"])
    target = browser.call("Target.createTarget", url=url, newWindow=True, width=bt.WIDTH, height=bt.HEIGHT)["targetId"]
    browser.ws.close()
    page = bt.Page(f"ws://127.0.0.1:{port}/devtools/page/{target}")
    page.target = target
    bt.phone(page)
    # Several pages draw at once here: at one device pixel per CSS pixel each costs a quarter.
    page.call("Emulation.setDeviceMetricsOverride", width=bt.WIDTH, height=bt.HEIGHT, deviceScaleFactor=1,
              mobile=True, screenOrientation={"type": "portraitPrimary", "angle": 0})
    return page


def close_tab(port, page):
    urllib.request.urlopen(f"http://127.0.0.1:{port}/json/close/{page.target}").read()
    with contextlib.suppress(Exception):
        page.ws.close()


def devtools_port(profile):
    return open(os.path.join(profile, "DevToolsActivePort")).read().split()[0]


def saved(page):
    return bt.log_lines(page.report()).count("Session Saved!")


def figures(report):
    """The count, the diary's rows and seconds, the total time, and the statistics page's count."""
    store = report["store"]
    rows = report["diary"]["rows"]
    shown = next((c["Text"]["text"] for p, c in report["final"].items()
                  if p.endswith("Stats Page/Table/Values/Count") and "Text" in c), None)
    return {"count": store.get("count", ["int", 0])[1], "rows": len(rows),
            "seconds": sum(r["seconds"] for r in rows), "total": store.get("totalTime", ["float", 0])[1],
            "shown": shown, "starts": sorted(r["start"] for r in rows)}


def agree(f):
    return f["count"] == f["rows"] and abs(f["seconds"] - f["total"]) < 0.01


def texts(report):
    return [c["Text"]["text"] for c in report["final"].values() if "Text" in c]


def frame_rate(page):
    before, start = page.eval("window.lull.frames()"), time.time()
    time.sleep(0.5)
    return (page.eval("window.lull.frames()") - before) / (time.time() - start)


def stroke(page, seconds):
    """browser_test's relaxed figure-of-eight, slowed to the page's frame rate: the pace is judged
    per frame, and several pages drawing at once on a loaded machine may get a few frames a
    second. The rate is read with the finger down: a page left alone may draw at its idle rate, and
    a stroke paced to that would be too slow once the touch brings it back to full rate."""
    cx, cy, r = bt.WIDTH / 2, bt.HEIGHT * 0.3, bt.WIDTH * 0.3
    start = time.time()
    page.touch("touchStart", [(cx, cy, 0)])
    speed = min(1.0, max(0.1, frame_rate(page) / 30))
    while time.time() - start < seconds:
        a = (time.time() - start) * 0.8 * speed
        page.touch("touchMove", [(cx + r * math.sin(a), cy + r * 0.6 * math.sin(2 * a), 0)])
        time.sleep(1 / 30)
    return start


def session(page, seconds=16):
    """A stroke and the lift; the time the finger touched."""
    touched = stroke(page, seconds)
    page.touch("touchEnd", [])
    return touched


def wait_saved(page, n, what):
    try:
        page.wait("window.lull.report().log.filter(function (l) { return l.line === 'Session Saved!'; }).length === "
                  f"{n}", 20, what)
    except bt.Failure as e:
        r = page.report()
        raise bt.Failure(f"{e}: storage {page.eval('window.lull.storage()')}, rows {len(r['diary']['rows'])},"
                         f" frames {page.eval('[window.lull.frames(), document.visibilityState, Module._lull_showing_stats()]')},"
                         f" log {bt.log_lines(r)[-6:]}, console {page.console[-4:]}")


def wait_count(pages, count, seconds, what):
    """Waits until every page's store and statistics text count `count`; the seconds it took."""
    start = time.time()
    left = list(pages)
    while left and time.time() - start < seconds:
        left = [p for p in left if figures(p.report())["shown"] != str(count) or figures(p.report())["count"] != count]
        if left:
            time.sleep(0.1)
    if left:
        raise bt.Failure(f"timed out after {seconds} s waiting for {what}: {[figures(p.report()) for p in left]}")
    return time.time() - start


def open_stats(page):
    page.touch("touchStart", [(bt.WIDTH / 2, bt.HEIGHT * 0.955, 0)])  # the arrow rests 1086 of 1136 units down
    time.sleep(0.1)
    page.touch("touchEnd", [])
    page.wait("Module._lull_showing_stats() === 1", 20, "the statistics page")
    time.sleep(1.5)


def tabs_check(port, url, out, downloads):
    a, b, c = (new_tab(port, url) for _ in range(3))
    for p in (a, b, c):
        p.started()
    time.sleep(2)
    # Two tabs close their sessions at nearly the same instant: both writes meet under the lock.
    threads = [threading.Thread(target=session, args=(p,)) for p in (a, b)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    wait_saved(a, 1, "A's session saved")
    wait_saved(b, 1, "B's session saved")
    took = wait_count([a, b, c], 2, 5, "every tab to show both sessions")
    bt.check(took < 1.0, f"after two tabs' sessions at once every tab shows both within a second ({took:.2f} s)")
    session(c)
    wait_saved(c, 1, "C's session saved")
    took = wait_count([a, b, c], 3, 5, "every tab to show the third session")
    bt.check(took < 1.0, f"the third tab's session shows in the other two within a second ({took:.2f} s)")
    session(a)
    wait_saved(a, 2, "A's second session saved")
    took = wait_count([a, b, c], 4, 5, "every tab to show the fourth session")
    bt.check(took < 1.0, f"and so does the first tab's second one ({took:.2f} s)")
    for p in (a, b, c):
        close_tab(port, p)
    fresh = new_tab(port, url)
    fresh.started()
    f = figures(fresh.report())
    bt.check(f["rows"] == 4 and agree(f), f"a fresh tab has all four sessions and the totals agree with the diary ({f})")
    fresh.call("Page.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    open_stats(fresh)
    fresh.screenshot(os.path.join(out, "statistics_tabs.png"))
    kept_check(fresh, f, downloads)
    return fresh, f


def downloaded(downloads, suffix):
    for _ in range(50):
        names = [n for n in os.listdir(downloads) if n.endswith(suffix)]
        if names:
            return os.path.join(downloads, names[0])
        time.sleep(0.1)
    return None


def kept_check(page, f, downloads):
    """Headless Chromium grants no lasting storage to a site it has not seen used: the page says
    that the browser may clear the diary and offers its export."""
    page.wait("window.lull.storage().persisted !== null", 10, "the answer to the request for lasting storage")
    bt.check(page.eval("window.lull.storage().persisted") is False, "the page asked for lasting storage (not granted)")
    note = page.eval("window.lull.note()")
    bt.check("may clear your diary" in note and note.endswith("Export diary"),
             f"the statistics page says the browser may clear the diary, beside the export ({note!r})")
    page.eval("document.querySelector('#lull-note button').click()")
    path = downloaded(downloads, ".json")
    exported = json.load(open(path)) if path else {"sessions": []}
    bt.check(len(exported["sessions"]) == f["rows"], f"its button exports the diary ({path})")
    os.remove(path)


def browser_session(port):
    version = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/version"))
    return bt.Page(version["webSocketDebuggerUrl"])


def hidden_check(page, port):
    """A session after 40 s behind another tab (hidden: a tab behind another gets no frames)."""
    page.eval("history.back()")
    time.sleep(2.5)
    browser = browser_session(port)
    before = page.eval("window.lull.frames()")
    other = browser.call("Target.createTarget", url="about:blank")["targetId"]
    time.sleep(40)
    hidden = page.eval("[window.lull.frames(), document.visibilityState]")
    browser.call("Target.activateTarget", targetId=page.target)
    browser.call("Target.closeTarget", targetId=other)
    browser.ws.close()
    bt.check(hidden[1] == "hidden" and hidden[0] - before < 5,
             f"a page behind another tab is hidden and draws no frames ({hidden[0] - before} in 40 s)")
    time.sleep(1)
    rows = len(page.report()["diary"]["rows"])
    touched = session(page)
    page.wait(f"window.lull.report().diary.rows.length === {rows + 1}", 20, "the session after the pause")
    row = page.report()["diary"]["rows"][-1]
    start = bt_utc(row["start"])
    bt.check(abs(start - touched) < 1.0,
             f"after 40 s hidden a session's stored start is the real time ({start - touched:+.2f} s)")


def bt_utc(text):
    from datetime import datetime
    return datetime.fromisoformat(text.replace("Z", "+00:00")).timestamp()


def quota_check(site, out):
    """A browser of its own: the quota is the origin's before its storage is first opened."""
    server, url = bt.serve(site)
    profile = tempfile.mkdtemp(prefix="lull-quota-")
    proc = None
    try:
        proc, _ = bt.open_browser(profile)
        port = devtools_port(profile)
        page = new_tab(port, "about:blank")
        origin = url.rstrip("/")
        page.call("Storage.overrideQuotaForOrigin", origin=origin, quotaSize=20000)
        page.call("Page.navigate", url=url)
        page.started()
        time.sleep(1)
        saves = page.eval("window.lull.storage().saves")  # the empty store's first write may still fit
        session(page)
        time.sleep(3)
        storage = page.eval("window.lull.storage()")
        bt.check(saved(page) == 0 and storage["saves"] == saves and storage["failures"] > 0,
                 f"with a 20 kB quota a session is not said to be saved ({storage['error']}, {saved(page)} said,"
                 f" {storage['saves'] - saves} written)")
        open_stats(page)
        bt.check(NOT_SAVED in texts(page.report()) and NOT_SAVED in page.eval("window.lull.note()"),
                 "the statistics page says the statistics could not be saved")
        page.screenshot(os.path.join(out, "statistics_not_saved.png"))
        page.eval("history.back()")
        time.sleep(2.5)
        # The storage cleared under the open page: its connection closes; writes still fail.
        page.call("Storage.clearDataForOrigin", origin=origin, storageTypes="indexeddb")
        session(page)
        time.sleep(3)
        storage = page.eval("window.lull.storage()")
        bt.check(saved(page) == 0 and storage["saves"] == saves,
                 f"nor after the storage was cleared while open ({storage['error']})")
        page.call("Storage.overrideQuotaForOrigin", origin=origin)
        # A write is retried each second and waits up to 5 s; a busy machine (a parallel build, a
        # slow software GL) stretches both, so the bound is a few rounds of them.
        page.wait("window.lull.report().log.filter(function (l) { return l.line === 'Session Saved!'; }).length === 2",
                  30, "both sessions said saved once storage is back")
        time.sleep(0.5)
        bt.check(NOT_SAVED not in texts(page.report()) and page.eval("window.lull.note()") == "", "once storage is back both sessions are saved, and the note goes")
        close_tab(port, page)
        fresh = new_tab(port, url)
        fresh.started()
        f = figures(fresh.report())
        bt.check(f["rows"] == 2 and agree(f), f"nothing was lost: both sessions in a fresh tab ({f})")
    finally:
        server.terminate()
        bt.close_browser(proc, profile)


def closed_mid_write_check(page, port, url):
    before = figures(page.report())
    other = new_tab(port, url)
    other.started()
    session(other)
    # Closed as soon as its write has begun.
    end = time.time() + 15
    caught = False
    while time.time() < end:
        if other.eval("window.lull.storage().saving"):
            caught = True
            break
        time.sleep(0.005)
    close_tab(port, other)
    time.sleep(1)
    page.call("Page.reload")
    time.sleep(1)
    page.started()
    f = figures(page.report())
    bt.check(set(before["starts"]) <= set(f["starts"]) and agree(f) and f["rows"] in (before["rows"], before["rows"] + 1),
             f"a tab closed {'in the middle of' if caught else 'right after'} its write loses nothing saved before"
             f" and leaves the store whole ({before['rows']} rows, then {f['rows']})")
    return page


def stuck_lock_check(page, port, url):
    """Another tab of the site takes the store's lock and never lets go (a frozen tab): this tab's
    write gives up, says its statistics are not saved, and writes once the lock is free."""
    side = new_tab(port, url + "icon.svg")
    time.sleep(1)
    side.eval("navigator.locks.request('lull-store', function () {"
              " return new Promise(function (free) { window.freeTheLock = free; }); }); true")
    before = saved(page)
    failures = page.eval("window.lull.storage().failures")
    session(page)
    time.sleep(7)
    storage = page.eval("window.lull.storage()")
    bt.check(saved(page) == before and storage["failures"] > failures,
             f"a lock another tab never lets go stops no save for good: this one gives up ({storage['error']})")
    side.eval("window.freeTheLock(); true")
    page.wait("window.lull.report().log.filter(function (l) { return l.line === 'Session Saved!'; }).length === "
              f"{before + 1}", 10, "the session saved once the lock is free")
    print("  ok: and saves once the lock is free", flush=True)
    close_tab(port, side)


def damaged_check(port, url, out, downloads):
    for t in tab_list(port):
        if t["type"] == "page" and t["url"].startswith(url):
            try:
                urllib.request.urlopen(f"http://127.0.0.1:{port}/json/close/{t['id']}").read()
            except urllib.error.HTTPError as e:
                if e.code != 404:  # a tab closed just before still shows in the list a moment
                    raise
    time.sleep(1)
    # A page of the site without the program writes a damaged file into the stored record.
    side = new_tab(port, url + "icon.svg")
    time.sleep(1)
    side.eval("""new Promise(function (done, fail) {
      var req = indexedDB.open('lull-store', 1);
      req.onsuccess = function () {
        var tx = req.result.transaction('files', 'readwrite');
        var bytes = new TextEncoder().encode('SQLite format 3\\u0000 but the rest is gone');
        tx.objectStore('files').put({ db: bytes, id: 'damaged-by-the-test' }, 'settings');
        tx.oncomplete = function () { req.result.close(); done(true); };
        tx.onerror = function () { fail(tx.error); };
      };
      req.onerror = function () { fail(req.error); };
    })""")
    close_tab(port, side)
    page = new_tab(port, url)
    page.call("Page.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    page.started()
    f = figures(page.report())
    bt.check(f["rows"] == 0 and any("was damaged" in l for l in bt.log_lines(page.report())),
             "a damaged stored file is set aside and a new store begins")
    open_stats(page)
    note = page.eval("window.lull.note()")
    page.screenshot(os.path.join(out, "statistics_damaged.png"))
    bt.check("damaged" in note and "Download" in note, f"the statistics page tells of it and offers its copy ({note!r})")
    kept = page.eval("""window.lull.storage().damaged.length === 1 &&
      Module.lullDamagedCopy(window.lull.storage().damaged[0]).then(function (b) { return b ? new TextDecoder().decode(b) : null; })""")
    bt.check(kept and "the rest is gone" in kept, "the damaged copy is kept whole for its download")
    page.eval("document.querySelector('#lull-note button').click()")
    path = downloaded(downloads, "Z")
    got = open(path, "rb").read() if path else b""
    bt.check(b"the rest is gone" in got, f"the button downloads the damaged copy ({path})")
    page.call("Page.reload")
    time.sleep(1)
    page.started()
    open_stats(page)
    bt.check(page.eval("window.lull.note()") == "", "told once: after its download the note stays away")
    return page


class SwitchingSite(http.server.SimpleHTTPRequestHandler):
    """Serves `state.site`, which the test changes between requests (a deployment under the page)."""

    def translate_path(self, path):
        self.directory = self.state["site"]
        return super().translate_path(path)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass

    def do_GET(self):
        # Two deployments within a second share a modification time: every answer is the whole file.
        del self.headers["If-Modified-Since"]
        super().do_GET()
        hook = self.state.get("after")
        if hook and hook(self.path):
            self.state["after"] = None


SwitchingSite.extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                                ".wasm": "application/wasm", ".js": "text/javascript",
                                ".webmanifest": "application/manifest+json"}


def next_build(site, root, name):
    """The site as the next deployment leaves it: a build of another name (its id changed alike in
    its .js, .wasm and .data) beside the builds before it, and a page and worker that name it."""
    builds = sorted(n for n in os.listdir(site) if n.startswith("build-"))
    current = open(os.path.join(site, "index.html")).read().split("var lullProgram = '")[1].split("/")[0]
    old_id = current[len("build-"):]
    new_id = "".join("0123456789abcdef"[(int(ch, 16) + 1) % 16] for ch in old_id)
    new = os.path.join(root, name)
    shutil.copytree(site, new)
    os.makedirs(os.path.join(new, "build-" + new_id))
    # The build's other files (the CJK faces' package) do not name it: they come along as they are.
    for f in os.listdir(os.path.join(site, current)):
        if f.startswith("lull-cjk."):
            shutil.copy(os.path.join(site, current, f), os.path.join(new, "build-" + new_id, f))
    for f in ("lull.js", "lull.wasm", "lull.data"):
        data = open(os.path.join(site, current, f), "rb").read()
        if data.count(old_id.encode()) < 1:
            raise bt.Failure(f"{f} does not name its build {old_id}")
        open(os.path.join(new, "build-" + new_id, f), "wb").write(data.replace(old_id.encode(), new_id.encode()))
    for f in ("index.html", "sw.js"):
        path = os.path.join(new, f)
        text = open(path).read().replace(old_id, new_id)
        open(path, "w").write(text.replace("const CACHE = 'lull-", f"const CACHE = 'lull-{name}-"))
    return new_id, new, builds


def builds_check(site, out):
    root = tempfile.mkdtemp(prefix="lull-builds-")
    profile = tempfile.mkdtemp(prefix="lull-builds-browser-")
    proc = httpd = None
    try:
        a_id = open(os.path.join(site, "index.html")).read().split("var lullProgram = 'build-")[1].split("/")[0]
        b_id, b_site, _ = next_build(site, root, "b")
        c_id, c_site, _ = next_build(b_site, root, "c")
        state = {"site": site}
        handler = type("Handler", (SwitchingSite,), {"state": state})
        httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=httpd.serve_forever, daemon=True).start()
        url = f"http://127.0.0.1:{httpd.server_address[1]}/"
        proc, page = bt.open_browser(profile)
        port = devtools_port(profile)
        page.target = next(t["id"] for t in tab_list(port) if t["type"] == "page")
        # The next build deployed while a page loads, right after the page's own file.
        state["after"] = lambda path: path in ("/", "/index.html") and state.update(site=b_site) is None
        bt.phone(page)
        page.call("Page.navigate", url=url)
        page.started()
        build = page.report()["build"]
        bt.check(build == {"js": a_id, "wasm": a_id, "data": a_id},
                 f"a page that began loading one build runs it whole while the next is deployed ({a_id})")
        page.wait("navigator.serviceWorker.controller !== null", 30, "the service worker to take the page")
        # With the site offline-ready, another build deployed: the open page's reload keeps one build
        # and the new worker waits for the next start.
        state["site"] = c_site
        page.reload()
        page.started()
        build = page.report()["build"]
        bt.check(len(set(build.values())) == 1 and build["js"] != c_id,
                 f"a reload while the new build's worker waits runs the build the page had, whole ({build['js']})")
        page.wait("navigator.serviceWorker.getRegistration().then(function (r) { return !!(r && r.waiting); })", 60,
                  "the new build's worker to be installed and waiting")
        close_tab(port, page)
        time.sleep(2)
        fresh = new_tab(port, url)
        fresh.started()
        build = fresh.report()["build"]
        bt.check(build == {"js": c_id, "wasm": c_id, "data": c_id},
                 f"the next start runs the new build, whole ({c_id})")
        fresh.screenshot(os.path.join(out, "new_build.png"))
    finally:
        if httpd:
            httpd.shutdown()
        bt.close_browser(proc, profile)
        shutil.rmtree(root, ignore_errors=True)


def run(site, out):
    """Every check above; raises browser_test.Failure on the first that fails."""
    builds_check(site, out)
    quota_check(site, out)
    one_profile_checks(site, out)


def one_profile_checks(site, out):
    """The checks that share one browser and its stored data, in turn."""
    server, url = bt.serve(site)
    profile = tempfile.mkdtemp(prefix="lull-storage-")
    downloads = tempfile.mkdtemp(prefix="lull-downloads-")
    proc = None
    try:
        proc, _ = bt.open_browser(profile)
        port = devtools_port(profile)
        print(f"lull web: storage checks on {url}", flush=True)
        page, _ = tabs_check(port, url, out, downloads)
        hidden_check(page, port)
        page = closed_mid_write_check(page, port, url)
        stuck_lock_check(page, port, url)
        damaged_check(port, url, out, downloads)
    finally:
        server.terminate()
        bt.close_browser(proc, profile)
        shutil.rmtree(downloads, ignore_errors=True)


if __name__ == "__main__":
    import sys
    os.makedirs(sys.argv[2], exist_ok=True)
    try:
        run(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
    except bt.Failure as e:
        print(f"lull web: storage check failed: {e}", flush=True)
        sys.exit(1)
