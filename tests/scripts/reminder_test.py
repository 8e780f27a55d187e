#!/usr/bin/python3
"""The reminder as a user meets it, with the real program, a real session bus and a real
notification server: `lull --remind` posts one notification with the program's texts and an action,
and none when a pause is already in today's diary; `lull --reminder-calendar` writes a calendar file
that icalendar reads and whose next occurrences are the chosen ones in the user's zone, or one line
and exit 2 with no reminder set; the window's reminder switch with no systemd user manager stores
nothing and writes nothing; with one (started for the test in a mount namespace of its own), it
writes a timer and a service that systemd takes, whose command posts the notification, and
switching it off leaves no file behind.

Usage: reminder_test.py LULL_BINARY. Needs an X display (the window, the notification server);
exits 77 (skipped) where none is there."""
import datetime
import json
import os
import re
import shlex
import sqlite3
import subprocess
import sys
import tempfile
import time

import icalendar
from dateutil import rrule
from zoneinfo import ZoneInfo

LULL = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ""
FAILURES = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        FAILURES.append(what)


def clean_env(home, **extra):
    """The program's environment: a home of its own, no session bus, no user manager."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                        "XDG_STATE_HOME", "XDG_CACHE_HOME")}
    env["HOME"] = home
    env.update(extra)
    return env


def run(args, env, timeout=60, **kw):
    return subprocess.run(args, env=env, capture_output=True, text=True, timeout=timeout, **kw)


def store_prefs(data_dir):
    db = sqlite3.connect(os.path.join(data_dir, "settings.db"))
    try:
        return {k: v for k, v in db.execute("SELECT key, value FROM prefs")}
    finally:
        db.close()


def make_store(data_dir, env):
    """A data folder whose store exists (an import, of an empty diary, makes it)."""
    os.makedirs(data_dir, exist_ok=True)
    empty = os.path.join(data_dir, "empty.json")
    with open(empty, "w") as f:
        json.dump({"lull_diary": 1, "sessions": []}, f)
    r = run([LULL, "--data-dir", data_dir, "--import", empty], env)
    assert r.returncode == 0, r.stderr
    assert os.path.exists(os.path.join(data_dir, "settings.db")), r.stdout


def set_reminder_in_store(data_dir, minute, days):
    db = sqlite3.connect(os.path.join(data_dir, "settings.db"))
    with db:
        for key, value in (("reminder", 1), ("reminderMinute", minute), ("reminderDays", days)):
            db.execute("INSERT INTO prefs (key, type, value) VALUES (?, 0, ?) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value", (key, value))
    db.close()


def window_script(path, steps):
    with open(path, "w") as f:
        json.dump({"steps": [{"wait": 1.0}] + steps + [{"wait": 0.5}]}, f)


ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def run_window(script, data_dir, env):
    shot = os.path.join(os.path.dirname(script), "shot.png")
    env = dict(env)
    if "ASAN_OPTIONS" in env:
        # Under the sanitizers the window is run as scripts/lull runs it: Mesa's software driver
        # preloaded so it stays loaded for the leak check, and only the system libraries' own
        # allocations at exit suppressed.
        drivers = [os.path.join(d, "dri", "swrast_dri.so") for d in ("/usr/lib/x86_64-linux-gnu", "/usr/lib")]
        driver = next((d for d in drivers if os.path.exists(d)), "")
        env["LD_PRELOAD"] = driver
        env["ASAN_OPTIONS"] += ":verify_asan_link_order=0"
        env["LSAN_OPTIONS"] = "suppressions=%s:print_suppressions=0" % os.path.join(ROOT, "scripts", "lsan.supp")
    return run([LULL, "--data-dir", data_dir, "--script", script, "--screenshot", shot, "--after", "2.5"], env,
               timeout=120)


# ---- the calendar file --------------------------------------------------------------------------

def test_calendar(tmp):
    home = os.path.join(tmp, "cal-home")
    os.makedirs(home)
    data = os.path.join(tmp, "cal-data")
    env = clean_env(home)
    make_store(data, env)
    ics = os.path.join(tmp, "r.ics")
    r = run([LULL, "--data-dir", data, "--reminder-calendar", ics], env)
    check(r.returncode == 2 and len(r.stderr.strip().splitlines()) == 1 and not os.path.exists(ics),
          "no reminder set: one line, exit 2, no file (%d: %r)" % (r.returncode, r.stderr))

    weekdays = {0: "SU", 1: "MO", 2: "TU", 3: "WE", 4: "TH", 5: "FR", 6: "SA"}
    cases = [(7 * 60 + 30, 0x7f, "America/New_York", "English", "Time for a pause"),
             (21 * 60 + 15, (1 << 2) | (1 << 4), "Asia/Tokyo", "German", "Zeit für eine Pause"),
             (6 * 60, 1 << 0, "Europe/Berlin", "Japanese", "ひと休みの時間です")]
    for minute, days, zone, language, title in cases:
        set_reminder_in_store(data, minute, days)
        zenv = dict(env, TZ=zone)
        r = run([LULL, "--data-dir", data, "--language", language, "--reminder-calendar", ics], zenv)
        check(r.returncode == 0, "%s: the file is written (%s)" % (zone, r.stderr.strip()))
        raw = open(ics, "rb").read()
        check(all(len(line) <= 75 for line in raw.split(b"\r\n")), "%s: lines folded at 75 octets" % zone)
        cal = icalendar.Calendar.from_ical(raw)
        events = [c for c in cal.walk("VEVENT")]
        check(len(events) == 1, "%s: one event" % zone)
        ev = events[0]
        check(str(ev["SUMMARY"]) == title, "%s: the title in %s (%s)" % (zone, language, ev["SUMMARY"]))
        alarms = [a for a in ev.walk("VALARM")]
        check(len(alarms) == 1 and str(alarms[0]["ACTION"]) == "DISPLAY" and
              alarms[0]["TRIGGER"].dt == datetime.timedelta(0), "%s: an alarm at the event's start" % zone)
        start = ev["DTSTART"].dt
        check(start.tzinfo is None, "%s: a floating local time" % zone)
        rule = ev["RRULE"]
        chosen = {weekdays[d] for d in range(7) if days >> d & 1}
        if days == 0x7f:
            check(rule["FREQ"] == ["DAILY"], "%s: every day is a daily rule" % zone)
        else:
            check(rule["FREQ"] == ["WEEKLY"] and set(rule["BYDAY"]) == chosen, "%s: the weekdays %s" % (zone, rule))
        # The next occurrences in the user's zone: the chosen days at the chosen time, from now on.
        now_local = datetime.datetime.now(tz=ZoneInfo(zone)).replace(tzinfo=None)
        occurrences = list(rrule.rrulestr(ev["RRULE"].to_ical().decode(), dtstart=start)[:6])
        names = ["MO", "TU", "WE", "TH", "FR", "SA", "SU"]
        check(len(occurrences) == 6 and all(names[o.weekday()] in chosen and o.hour * 60 + o.minute == minute
                                            for o in occurrences),
              "%s: next occurrences %s" % (zone, [o.strftime("%a %H:%M") for o in occurrences]))
        check(start >= now_local - datetime.timedelta(minutes=1) and
              start - now_local < datetime.timedelta(days=7), "%s: the first one is the next chosen day" % zone)


# ---- the notification ---------------------------------------------------------------------------

def bus_has(name, env):
    r = run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
             "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner", name], env, timeout=10)
    return "true" in r.stdout


def with_notifications(env, body):
    """Runs body(env) on a session bus with a notification server and a bus monitor; returns the
    monitor's text."""
    server = subprocess.Popen(["/usr/lib/notification-daemon/notification-daemon", "--replace"], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    log = tempfile.NamedTemporaryFile("w+", delete=False)
    monitor = subprocess.Popen(["dbus-monitor", "--session", "interface='org.freedesktop.Notifications'"],
                               env=env, stdout=log, stderr=subprocess.DEVNULL)
    try:
        for _ in range(100):
            if bus_has("org.freedesktop.Notifications", env):
                break
            time.sleep(0.1)
        check(bus_has("org.freedesktop.Notifications", env), "a notification server on the test's bus")
        body(env)
        time.sleep(0.5)
    finally:
        monitor.terminate()
        server.terminate()
        monitor.wait()
        server.wait()
    log.seek(0)
    text = log.read()
    os.unlink(log.name)
    return text


def remind(args, env):
    """Runs `lull --remind ARGS` until it has posted (then closes what it posted) or exits."""
    p = subprocess.Popen([LULL, "--remind"] + args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         text=True)
    deadline = time.time() + 20
    while p.poll() is None and time.time() < deadline:
        time.sleep(0.2)
        # Closed by the server, the program leaves: the user dismissed it.
        for nid in range(1, 6):
            run(["gdbus", "call", "--session", "--dest", "org.freedesktop.Notifications", "--object-path",
                 "/org/freedesktop/Notifications", "--method", "org.freedesktop.Notifications.CloseNotification",
                 str(nid)], env, timeout=10)
    if p.poll() is None:
        p.kill()
    out, err = p.communicate()
    return p.returncode, out + err


def notify_calls(monitor):
    return [m for m in re.split(r"\n(?=method call)", monitor) if "member=Notify" in m]


def test_notification(tmp, session_env):
    home = os.path.join(tmp, "n-home")
    os.makedirs(home)
    data = os.path.join(tmp, "n-data")
    env = dict(clean_env(home), DBUS_SESSION_BUS_ADDRESS=session_env["DBUS_SESSION_BUS_ADDRESS"])
    make_store(data, env)
    result = {}

    def body(e):
        result["rc"], result["out"] = remind(["--data-dir", data, "--language", "German"], e)

    monitor = with_notifications(env, body)
    calls = notify_calls(monitor)
    check(result["rc"] == 0, "--remind exits 0 after posting (%r)" % result["out"])
    check(len(calls) == 1, "one Notify call (%d)" % len(calls))
    if calls:
        c = calls[0]
        check('string "lull"' in c, "the application is lull")
        check('string "Zeit für eine Pause"' in c, "the title in German")
        check('string "Ein paar langsame, gleichmäßige Minuten mit lull."' in c, "the text in German")
        check('string "open"' in c and 'string "lull öffnen"' in c, "an action that opens lull")

    # A pause in today's diary: nothing posted.
    now = datetime.datetime.now(datetime.timezone.utc)
    start = now - datetime.timedelta(seconds=5)
    iso = lambda t: t.strftime("%Y-%m-%dT%H:%M:%S.") + "%03dZ" % (t.microsecond // 1000)
    # Local midnight can be seconds away; a session that started today locally is what counts.
    if start.astimezone().date() != now.astimezone().date():
        start = now
    seed = {"lull_diary": 1, "sessions": [{
        "start": iso(start), "end": iso(start + datetime.timedelta(seconds=4)), "seconds": 3, "size": 1,
        "difficulty": "id_difficulty_medium", "difficulty_value": 0.5, "min_speed": 1, "max_speed": 10,
        "length_minutes": 10, "length_reached": False, "guided": False}]}
    seed_file = os.path.join(tmp, "today.json")
    json.dump(seed, open(seed_file, "w"))
    r = run([LULL, "--data-dir", data, "--import", seed_file], env)
    assert r.returncode == 0, r.stderr

    def body2(e):
        result["rc"], result["out"] = remind(["--data-dir", data], e)

    monitor = with_notifications(env, body2)
    check(result["rc"] == 0 and "already" in result["out"], "a pause today: --remind says so (%r)" % result["out"])
    check(not notify_calls(monitor), "a pause today: no Notify call")


# ---- the window's switch ------------------------------------------------------------------------

# The reminder's row is on the sheet the settings card's "More settings" row opens.
SWITCH_ON = [{"call": "*:MoreSettings.Open"},
             {"call": "*:ReminderSettings.OnOpenSheet"},
             {"call": "*:ReminderSettings.OnDayToggle", "args": [0]},
             {"call": "*:ReminderSettings.OnDayToggle", "args": [2]},
             {"call": "*:ReminderSettings.OnDayToggle", "args": [4]},
             {"call": "*:ReminderSettings.OnDayToggle", "args": [6]},
             {"call": "*:ReminderSettings.OnSwitch", "args": [True]}]
SWITCH_OFF = [{"call": "*:MoreSettings.Open"},
              {"call": "*:ReminderSettings.OnOpenSheet"},
              {"call": "*:ReminderSettings.OnSwitch", "args": [False]}]


def test_without_user_manager(tmp):
    home = os.path.join(tmp, "w-home")
    os.makedirs(home)
    data = os.path.join(tmp, "w-data")
    env = clean_env(home)
    script = os.path.join(tmp, "on.json")
    window_script(script, SWITCH_ON)
    r = run_window(script, data, env)
    check(r.returncode == 0, "the window runs (%s)" % r.stderr[-300:])
    check(not os.path.exists(os.path.join(home, ".config", "systemd")), "no user manager: no unit written")
    prefs = store_prefs(data)
    check("reminder" not in prefs, "no user manager: the reminder is not stored")
    check(prefs.get("reminderDays") == 0b0101010, "the days chosen are kept for the calendar (%r)" % prefs)


def in_user_manager(tmp, inner_args):
    """Runs this script's inner part with a systemd user manager of its own: a private mount
    namespace whose /run is a scratch folder (so the manager believes the system runs systemd),
    a session bus, and `systemd --user`."""
    run_dir = os.path.join(tmp, "run")
    runtime = os.path.join(tmp, "runtime")
    os.makedirs(run_dir)
    os.makedirs(runtime, mode=0o700)
    inner = ("mount --bind %s /run && mkdir -p /run/systemd/system && exec dbus-run-session -- %s %s --inner %s"
             % (shlex.quote(run_dir), shlex.quote(sys.executable), shlex.quote(os.path.abspath(__file__)),
                " ".join(shlex.quote(a) for a in [LULL] + inner_args)))
    env = clean_env(os.path.join(tmp, "m-home"), XDG_RUNTIME_DIR=runtime)
    os.makedirs(env["HOME"])
    return subprocess.run(["unshare", "-m", "--propagation", "private", "sh", "-c", inner], env=env, timeout=300)


def inner_user_manager(tmp):
    env = dict(os.environ)
    manager = subprocess.Popen(["/lib/systemd/systemd", "--user"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        state = ""
        for _ in range(100):
            state = run(["systemctl", "--user", "is-system-running"], env, timeout=10).stdout.strip()
            if state in ("running", "degraded"):
                break
            time.sleep(0.1)
        if state not in ("running", "degraded"):
            print("skip: systemd --user does not start here (%s)" % state)
            return 77
        data = os.path.join(tmp, "u-data")
        units = os.path.join(env["HOME"], ".config", "systemd", "user")
        script = os.path.join(tmp, "on.json")
        window_script(script, SWITCH_ON)
        r = run_window(script, data, env)
        check(r.returncode == 0, "the window runs under the user manager (%s)" % r.stderr[-300:])
        timer = os.path.join(units, "lull-reminder.timer")
        service = os.path.join(units, "lull-reminder.service")
        check(os.path.isfile(timer) and os.path.isfile(service), "the timer and the service are written")
        check(store_prefs(data).get("reminder") == 1, "the reminder is stored once the manager took it")
        enabled = run(["systemctl", "--user", "is-enabled", "lull-reminder.timer"], env).stdout.strip()
        check(enabled == "enabled", "the timer is enabled (%s)" % enabled)
        active = run(["systemctl", "--user", "is-active", "lull-reminder.timer"], env).stdout.strip()
        check(active == "active", "the timer runs (%s)" % active)
        text = open(timer).read() if os.path.isfile(timer) else ""
        cal = re.search(r"^OnCalendar=(.*)$", text, re.M)
        check(cal is not None and cal.group(1) == "Mon,Wed,Fri *-*-* 08:00:00", "OnCalendar= %r" %
              (cal.group(1) if cal else None))
        check("\nPersistent=true\n" in text, "Persistent=true")
        v = run(["systemd-analyze", "verify", timer, service], env)
        check(v.returncode == 0, "systemd-analyze verify: %s" % (v.stdout + v.stderr).strip())
        c = run(["systemd-analyze", "calendar", cal.group(1) if cal else "x"], env)
        check(c.returncode == 0, "systemd-analyze calendar")
        # The timer's command, run by hand as the timer would: it posts the reminder.
        exec_line = re.search(r"^ExecStart=(.*)$", open(service).read(), re.M).group(1)
        argv = shlex.split(exec_line)
        check(argv[0] == LULL and argv[1] == "--remind", "the service runs lull --remind (%r)" % argv)
        result = {}

        def body(e):
            result["rc"], result["out"] = remind(argv[2:], e)

        monitor = with_notifications(env, body)
        check(len(notify_calls(monitor)) == 1, "the timer's command posts one notification (%r)" % result)

        ics = os.path.join(tmp, "u.ics")
        r = run([LULL, "--data-dir", data, "--reminder-calendar", ics], env)
        check(r.returncode == 0 and "BYDAY=MO,WE,FR" in open(ics).read(), "the calendar file of the set reminder")

        off = os.path.join(tmp, "off.json")
        window_script(off, SWITCH_OFF)
        r = run_window(off, data, env)
        check(not os.path.exists(timer) and not os.path.exists(service), "switched off: no file left behind")
        check(not [f for f in os.listdir(units) if f.startswith("lull")] if os.path.isdir(units) else True,
              "switched off: nothing of lull in the unit folder")
        check("reminder" not in store_prefs(data), "switched off: stored as off")
        gone = run(["systemctl", "--user", "is-enabled", "lull-reminder.timer"], env)
        check(gone.returncode != 0, "switched off: the manager no longer has the timer")
    finally:
        manager.terminate()
        manager.wait()
    return 1 if FAILURES else 0


def main():
    if "--inner" in sys.argv:
        global LULL
        LULL = sys.argv[sys.argv.index("--inner") + 1]
        with tempfile.TemporaryDirectory(prefix="lull-reminder-") as tmp:
            return inner_user_manager(tmp)
    if not os.environ.get("DISPLAY"):
        print("skip: no X display")
        return 77
    with tempfile.TemporaryDirectory(prefix="lull-reminder-") as tmp:
        test_calendar(tmp)
        test_without_user_manager(tmp)
        # A bus lives as long as its command: the notification part runs inside one.
        os.makedirs(os.path.join(tmp, "bus-home"))
        r = subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), LULL, "--notify"],
                           env=clean_env(os.path.join(tmp, "bus-home")), timeout=300)
        check(r.returncode == 0, "the notification part")
        if subprocess.run(["unshare", "-m", "true"], capture_output=True).returncode != 0:
            print("skip: no mount namespace here, so no user manager of the test's own")
        else:
            r = in_user_manager(tmp, [])
            if r.returncode == 77:
                print("skip: systemd --user does not start here")
            else:
                check(r.returncode == 0, "the user manager part")
    print("%d failed" % len(FAILURES))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    if "--notify" in sys.argv:
        with tempfile.TemporaryDirectory(prefix="lull-notify-") as t:
            test_notification(t, os.environ)
        sys.exit(1 if FAILURES else 0)
    sys.exit(main())
