#!/usr/bin/python3
"""A first visit on a phone network: headless Chromium's network emulation at 9 Mbit/s each way
and 85 ms of latency, a fresh profile each run (nothing cached), lull's page for a Latin-script
language (English) and for Japanese (whose CJK faces come first) against the bare SDL2 + WebGL2
page; the time from the navigation's start to the end of the first frame, and the bytes on the
wire before it. Runs of the three are alternated so a busy machine slows them alike; medians.

usage: first_visit.py LULL_SITE BARE_SITE [RUNS]
"""
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402

TIMES = "JSON.parse((Module.UTF8ToString || UTF8ToString)(Module._lull_frame_times()))"
# Bytes of every response as sent (headers and compressed body), up to the first frame.
WIRE = ("performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
        ".filter(function (e) { return e.responseEnd <= %f; })"
        ".reduce(function (n, e) { return n + (e.transferSize || 0); }, 0)")
JAPANESE = "Object.defineProperty(navigator, 'languages', { get: function () { return ['ja-JP', 'ja']; } });"


def first_frame(site, languages=None):
    with bt.phone_page(site, "lull-visit-") as (page, url):
        page.call("Page.enable")
        page.call("Network.enable")
        page.call("Network.setCacheDisabled", cacheDisabled=True)
        page.call("Network.emulateNetworkConditions", offline=False, latency=85,
                  downloadThroughput=9e6 / 8, uploadThroughput=9e6 / 8)
        if languages:
            page.call("Page.addScriptToEvaluateOnNewDocument", source=languages)
        page.call("Page.navigate", url=url)
        page.wait(f"typeof Module !== 'undefined' && Module._lull_frame_times && {TIMES}.frames > 0", 180,
                  "the first frame")
        ms = page.eval(f"{TIMES}.first_frame_end_ms")
        return ms, page.eval(WIRE % ms)


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    lull_site, bare_site = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    runs = int(argv[3]) if len(argv) > 3 else 3
    cases = [("bare page", bare_site, None), ("lull, English", lull_site, None), ("lull, Japanese", lull_site, JAPANESE)]
    results = {name: [] for name, _, _ in cases}
    for _ in range(runs):
        for name, site, languages in cases:
            results[name].append(first_frame(site, languages))
    bare = statistics.median(ms for ms, _ in results["bare page"])
    for name, _, _ in cases:
        ms = statistics.median(v for v, _ in results[name])
        wire = statistics.median(b for _, b in results[name])
        print(f"{name}: first frame {ms:.0f} ms (median of {runs}; runs {', '.join(f'{v:.0f}' for v, _ in results[name])}),"
              f" {ms / bare:.2f}x the bare page, {wire / 1e6:.2f} MB on the wire before it", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
