#!/usr/bin/python3
"""lull's page against the bare SDL2 + WebGL2 page (bench/web/bare_page.cpp) in headless Chromium.

Time to first frame: from the start of the page's navigation to the end of the program's first
animation frame (performance.now() there), a fresh browser profile each run (nothing cached),
runs of the two pages alternated so a busy machine slows both alike; medians. Then the steady
frame of the exercise mid-session at 540 x 960: a slow stroke of real touch events, and over its
last seconds the mean interval between frames and the mean time the program's part of a frame
took. Then, alternated over RUNS each, the program's work per second at the menu left alone against
the same over a steady stroke mid-session; medians.

usage: bench_page.py LULL_SITE BARE_SITE [RUNS]
"""
import math
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402

TIMES = "JSON.parse((Module.UTF8ToString || UTF8ToString)(Module._lull_frame_times()))"


def first_frame(site):
    with bt.phone_page(site, "lull-bench-") as (page, url):
        page.call("Page.navigate", url=url)
        page.wait(f"typeof Module !== 'undefined' && Module._lull_frame_times && {TIMES}.frames > 0", 120,
                  "the first frame")
        return page.eval(f"{TIMES}.first_frame_end_ms")


def steady_frame(site, seconds=12, measured=5):
    with bt.phone_page(site, "lull-bench-") as (page, url):
        page.call("Page.enable")
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        page.call("Page.navigate", url=url)
        page.started()
        marks = []

        def mark():
            marks.append((time.time(), page.eval(TIMES)))
        # The browser test's stroke at 540 x 960, with the figures read when the measured part
        # begins and when it ends.
        start = time.time()
        cx, cy, r = 270, 960 * 0.3, 540 * 0.3
        page.touch("touchStart", [(cx, cy, 0)])
        while time.time() - start < seconds:
            t = time.time() - start
            a = t * 0.8
            page.touch("touchMove", [(cx + r * math.sin(a), cy + r * 0.6 * math.sin(2 * a), 0)])
            if not marks and t >= seconds - measured:
                mark()
            time.sleep(1 / 30)
        mark()
        page.touch("touchEnd", [])
        (t0, a), (t1, b) = marks
        frames = b["frames"] - a["frames"]
        return (t1 - t0) * 1000 / frames, (b["work_ms"] - a["work_ms"]) / frames, \
            (b["work_ms"] - a["work_ms"]) / (t1 - t0), frames / (t1 - t0)


def idle_menu(site, settle=6, measured=8):
    """The menu with no input: ms of the program's work per second and frames drawn per second."""
    with bt.phone_page(site, "lull-bench-") as (page, url):
        page.call("Page.enable")
        page.call("Page.navigate", url=url)
        page.started()
        time.sleep(settle)
        t0, a = time.time(), page.eval(TIMES)
        time.sleep(measured)
        t1, b = time.time(), page.eval(TIMES)
        return (b["work_ms"] - a["work_ms"]) / (t1 - t0), (b["frames"] - a["frames"]) / (t1 - t0)


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    lull_site, bare_site = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    runs = int(argv[3]) if len(argv) > 3 else 5
    lull_ms, bare_ms = [], []
    for _ in range(runs):
        lull_ms.append(first_frame(lull_site))
        bare_ms.append(first_frame(bare_site))
    lm, bm = statistics.median(lull_ms), statistics.median(bare_ms)
    print(f"time to first frame (median of {runs}): lull {lm:.0f} ms, bare page {bm:.0f} ms, {lm / bm:.2f}x")
    print(f"  lull runs: {', '.join(f'{v:.0f}' for v in lull_ms)}; bare runs: {', '.join(f'{v:.0f}' for v in bare_ms)}")
    interval, work, _, _ = steady_frame(lull_site)
    print(f"steady exercise frame mid-session, 540 x 960: {interval:.2f} ms between frames, "
          f"{work:.2f} ms of the program's own work per frame")
    idle, session, idle_fps, session_fps = [], [], [], []
    for _ in range(runs):
        w, f = idle_menu(lull_site)
        idle.append(w)
        idle_fps.append(f)
        _, _, w, f = steady_frame(lull_site, seconds=10, measured=5)
        session.append(w)
        session_fps.append(f)
    im, sm = statistics.median(idle), statistics.median(session)
    print(f"program work per second (median of {runs}): idle menu {im:.1f} ms/s at "
          f"{statistics.median(idle_fps):.1f} frames/s, steady session {sm:.1f} ms/s at "
          f"{statistics.median(session_fps):.1f} frames/s, {im / sm:.2f}x (goal: <= 0.25x)")
    print(f"  idle runs: {', '.join(f'{v:.1f}' for v in idle)}; session runs: {', '.join(f'{v:.1f}' for v in session)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
