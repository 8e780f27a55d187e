"""The page's session checks, written once for every engine's driver (engines.py): a relaxed slow
stroke of 15 s is one stored session, with the screen kept awake through it and none at the menu;
sound plays after the first touch, in the "playback" audio session where the browser has one;
a reload keeps the statistics; the statistics page counts the session; the back gesture returns
to the menu on the same page; two fingers show the pause overlay. Screenshots go to
OUT_DIR/ENGINE-*.png.

run_session_checks(driver, url, out, width, height)
"""
import json
import math
import os
import time

from engines import Failure

SAVED = "window.lull.report().log.some(function (l) { return l.line === 'Session Saved!'; })"
COUNT = ("(function (f) { for (var p in f) if (/Stats Page\\/Table\\/Values\\/Count$/.test(p))"
         " return f[p].Text.text; })(window.lull.report().final)")
PAUSE_SHOWN = ("(function (f) { for (var p in f) if (f[p].PauseStats && f[p].PauseStats.show) return true;"
               " return false; })(window.lull.report().final)")


def check(driver, condition, what):
    if not condition:
        raise Failure(f"{driver.name}: {what}")
    print(f"  ok ({driver.name}): {what}", flush=True)


def report(driver):
    return driver.eval("window.lull.report()")


def log_lines(r):
    return [entry["line"] for entry in r["log"]]


def started(driver, seconds=120):
    driver.wait("window.lull && window.lull.frames() > 30", seconds, "the program's first frames")


def stroke(driver, seconds, width, height, screenshot=None, at=None, second_finger_at=None, during=None):
    """A relaxed figure-of-eight at an even, slow pace, one move per 1/30 s (fewer when the driver
    is slower). `during(t)` is called once at `at` seconds, with the finger still down."""
    # It begins on the blob, above the settings card (a press there would take the card or drag the
    # menu to the statistics page).
    cx, cy, r = width / 2, height * 0.3, width * 0.3
    driver.touch("start", [(cx, cy, 0)])
    start = time.time()
    done = second = False
    x, y = cx, cy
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
                driver.touch("start", points)
                second = True
        driver.touch("move", points)
        if not done and at is not None and t >= at:
            if screenshot:
                driver.screenshot(screenshot)
            if during:
                during()
            done = True
        time.sleep(1 / 30)
    return x, y


def run_session_checks(driver, url, out, width, height, first_start=None):
    """`first_start()`, when given, is called once the first visit's program runs."""
    name = driver.name
    shot = lambda what: os.path.join(out, f"{name}-{what}.png")  # noqa: E731
    driver.navigate(url)
    try:
        started(driver)
    except Failure as e:
        # Seen once in WebKitGTK right after the long Chromium part: the first visit drew nothing
        # in 120 s. Said, and the visit made once more, so a second miss still fails.
        print(f"  {name}: the first visit did not start ({e}); once more", flush=True)
        driver.navigate(url)
        started(driver)
    if first_start:
        first_start()
    # A window may not shrink to the phone's width (WebKitGTK's browser has a minimum): the
    # strokes are placed on the page as it is.
    width, height = driver.eval("[innerWidth, innerHeight]")
    time.sleep(1.5)
    driver.screenshot(shot("menu"))
    first = report(driver)
    check(driver, any(l.startswith("Web canvas:") and "OpenGL ES 3.0" in l for l in log_lines(first)),
          "the renderer runs on WebGL2")
    check(driver, not first["crash_reports"], "no crash report at start")
    check(driver, driver.eval("window.lull.audio().every(function (s) { return s !== 'running'; })"),
          "the page is silent before the first touch")
    check(driver, driver.eval("window.lull.wakeLock().state === 'none'"), "no wake lock at the menu")
    vibration = driver.eval("typeof navigator.vibrate === 'function'")
    offered = driver.eval("(function (f) { for (var p in f) if (/Cues\\/Choice\\/Option 3$/.test(p))"
                          " return f[p].SceneObject.active; })(window.lull.report().final)")
    check(driver, offered is not None and offered == vibration,
          f"vibration is offered only where the browser has it (navigator.vibrate: {vibration}; offered: {offered})")

    held = {}

    def mid_session():
        held.update(driver.eval("window.lull.wakeLock()"))
        held["session"] = driver.eval("window.lull.audioSession()")

    # One relaxed slow stroke of 15 s, then lift.
    stroke(driver, 15, width, height, shot("session"), at=9, during=mid_session)
    driver.touch("end", [])
    driver.wait(SAVED, 20, "the session to be saved")
    r = report(driver)
    check(driver, log_lines(r).count("Session Saved!") == 1, "the stroke is one stored session")
    check(driver, held.get("wanted"), f"the session asks for the screen wake lock ({held})")
    if driver.eval("!!navigator.wakeLock"):
        check(driver, held.get("state") == "held",
              f"the browser's wake lock is held through the session ({held.get('state')})")
    check(driver, held.get("session") in (None, "playback"),
          f"the audio session is playback while the program sounds ({held.get('session')})")
    stored = r["store"]
    check(driver, driver.eval("window.lull.soundUnlocked()"), "the first touch asks for sound")
    if driver.audio_output:
        check(driver, driver.eval("window.lull.audio().length > 0 && window.lull.audio().every(function (s) {"
                                  " return s === 'running'; })"), "sound plays after the first touch")
    driver.wait("(function (s) { return s.saves > 0 && !s.saving && !s.pending; })(window.lull.storage())", 20,
                "the kept files to be saved")
    driver.wait("!window.lull.wakeLock().wanted", 20, "the wake lock to be let go at the menu")
    check(driver, driver.eval("window.lull.wakeLock().state") == "none", "the wake lock is let go when the menu returns")

    driver.reload()
    started(driver)
    again = report(driver)
    check(driver, again["store"] == stored, "the store after a reload is the one before it")
    check(driver, "Session Saved!" not in log_lines(again), "a reload neither loses nor repeats a session")

    # The statistics page: the arrow under the menu, once the menu has settled.
    time.sleep(3)
    driver.touch("start", [(width / 2, height * 0.955, 0)])  # the arrow rests 1086 of 1136 units down
    time.sleep(0.1)
    driver.touch("end", [])
    try:
        driver.wait(f"{COUNT} === '1'", 30, "the statistics page's count")
    finally:
        time.sleep(1)
        driver.screenshot(shot("statistics"))
    check(driver, driver.eval(COUNT) == "1", "the statistics page counts the one session")
    driver.back()
    time.sleep(2.5)
    driver.screenshot(shot("menu_again"))
    check(driver, driver.eval("location.href") == url, "the back gesture stays on the page")
    check(driver, driver.eval("window.scrollY === 0"), "nothing scrolled")

    # Two fingers hold the session still and show the pause overlay; a driver with one pointer
    # holds the space key instead, the pause's other way in.
    check(driver, not driver.eval(PAUSE_SHOWN), "no pause overlay before the second finger")
    if driver.fingers_at_once > 1:
        stroke(driver, 4, width, height, second_finger_at=3)
    else:
        stroke(driver, 4, width, height, at=3, during=lambda: driver.key("down", " "))
    time.sleep(0.6)
    driver.screenshot(shot("pause"))
    shown = driver.eval(PAUSE_SHOWN)
    driver.touch("end", [])
    if driver.fingers_at_once <= 1:
        driver.key("up", " ")
    check(driver, shown, "two fingers show the pause overlay" if driver.fingers_at_once > 1
          else "the space key held mid-stroke shows the pause overlay")
    time.sleep(1)
    return json.dumps(driver.eval("[innerWidth, innerHeight, devicePixelRatio]"))
