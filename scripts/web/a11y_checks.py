"""Accessibility checks of the running page, called from browser_test.py: dom() checks the layer a
screen reader reads (the canvas's role and name, every control of the menu in the browser's
accessibility tree with its role, name and value, the pace cues one radio group, the live region
speaking the invitation), act() that a press on one (a switch, a radio) acts as a tap; run() that the page's lang names the language of the texts, and
the statistics page's totals read as a table and its latest sessions as a list, the keyboard alone reaches the difficulty slider, changes it, reaches the
arrow to the statistics page (Shift-Tab round from the first control) and opens it."""


def key(page, name, code, vk):
    for kind in ("rawKeyDown", "keyUp"):
        page.call("Input.dispatchKeyEvent", type=kind, key=name, code=code, windowsVirtualKeyCode=vk,
                  nativeVirtualKeyCode=vk)
        page.eval("new Promise(function (r) { setTimeout(r, 80); })")


def difficulty(page):
    return page.eval("(function (f) { for (var p in f) if (/Difficulty Slider$/.test(p)) return f[p].Slider.value; })"
                     "(window.lull.report().final)")


SHOWING_STATS = ("(function (f) { for (var p in f) if (/\\/Hint$/.test(p) && f[p].UIFlow) return f[p].UIFlow.showingStats; })"
                 "(window.lull.report().final)")


def run(page, check):
    """From the statistics page: its totals and diary in words, Page Up to the menu, then the
    keyboard-only way back."""
    page.wait("document.querySelectorAll('#lull-reading th').length === 3", 20, "the totals as a table")
    nodes = ax_nodes(page)
    tables = [n for n in nodes if ax_value(n, "role") == "table"]
    check(any(ax_value(n, "name") == "Your statistics" for n in tables),
          f"the totals are a table named by the page's title ({[ax_value(n, 'name') for n in tables]})")
    headers = [ax_value(n, "name") for n in nodes if ax_value(n, "role").lower() == "rowheader"]
    cells = [ax_value(n, "name") for n in nodes if ax_value(n, "role") == "cell"]
    check(len(headers) == 3 and all(headers) and len(cells) == 3 and all(cells),
          f"each total's label heads its row, its figure beside it ({headers}, {cells})")
    shown = page.eval("(function (f) { for (var p in f) if (/Recent Title$/.test(p)) return f[p].SceneObject.activeInHierarchy; })"
                      "(window.lull.report().final)")
    items = page.eval("Array.prototype.map.call(document.querySelectorAll('#lull-reading ul li'),"
                      " function (li) { return li.textContent; })")
    if shown:
        lists = [n for n in nodes if ax_value(n, "role") == "list" and ax_value(n, "name") == "Recent pauses"]
        check(len(lists) == 1 and len(items) > 0 and all(items),
              f"the latest sessions are a list under their title, in the page's words ({items})")
    else:
        check(not items, "no list of sessions while the diary is empty")
    check(page.eval("document.documentElement.lang") == "en", "the page's lang is the texts' language")
    page.eval("document.querySelector('canvas').focus()")
    key(page, "PageUp", "PageUp", 33)
    page.wait("!" + SHOWING_STATS, 10, "Page Up to return to the menu")
    before = difficulty(page)
    key(page, "Tab", "Tab", 9)
    for _ in range(2):
        key(page, "ArrowRight", "ArrowRight", 39)
    page.wait(f"(function (f) {{ for (var p in f) if (/Difficulty Slider$/.test(p)) return f[p].Slider.value; }})"
              f"(window.lull.report().final) > {before} + 0.15", 10, "the difficulty to follow the arrow keys")
    # Shift-Tab from the first control goes round to the last of the menu, the arrow.
    page.call("Input.dispatchKeyEvent", type="rawKeyDown", key="Shift", code="ShiftLeft", windowsVirtualKeyCode=16,
              nativeVirtualKeyCode=16)
    for kind in ("rawKeyDown", "keyUp"):
        page.call("Input.dispatchKeyEvent", type=kind, key="Tab", code="Tab", windowsVirtualKeyCode=9,
                  nativeVirtualKeyCode=9, modifiers=8)
        page.eval("new Promise(function (r) { setTimeout(r, 80); })")
    page.call("Input.dispatchKeyEvent", type="keyUp", key="Shift", code="ShiftLeft", windowsVirtualKeyCode=16,
              nativeVirtualKeyCode=16)
    key(page, "Enter", "Enter", 13)
    page.wait(SHOWING_STATS, 10, "Enter on the arrow to open the statistics page")


def ax_nodes(page):
    page.call("Accessibility.enable")
    return page.call("Accessibility.getFullAXTree").get("nodes", [])


def ax_value(node, key):
    v = node.get(key) or {}
    return v.get("value", "")


def ax_property(node, name):
    for p in node.get("properties", []):
        if p.get("name") == name:
            return str((p.get("value") or {}).get("value", "")).lower()
    return ""


def ax_group(nodes, node):
    """The radio group a node sits in, or None."""
    by_id = {n["nodeId"]: n for n in nodes}
    n = by_id.get(node.get("parentId"))
    while n is not None and ax_value(n, "role") != "radiogroup":
        n = by_id.get(n.get("parentId"))
    return n


def dom(page, check):
    """On the menu, before any touch."""
    page.wait("window.lullA11y && window.lullA11y.controls().length > 3", 20, "the page's controls in words")
    check(page.eval("document.querySelector('canvas').getAttribute('role')") == "application",
          "the canvas is an application a screen reader passes touches to")
    check(len(page.eval("document.querySelector('canvas').getAttribute('aria-label') || ''")) > 20,
          "the canvas's name says what the exercise is")
    nodes = ax_nodes(page)
    sliders = [n for n in nodes if ax_value(n, "role") == "slider"]
    names = [ax_value(n, "name") for n in sliders]
    check("Difficulty" in names and "Volume" in names, f"the sliders are in the accessibility tree by name ({names})")
    difficulty = next(n for n in sliders if ax_value(n, "name") == "Difficulty")
    check(ax_value(difficulty, "value") not in ("", None), "the difficulty slider has a value")
    check(page.eval("document.querySelector('#lull-controls input').getAttribute('aria-valuetext')") == "Medium",
          "the difficulty's value is said in words")
    switches = [n for n in nodes if ax_value(n, "role") == "switch"]
    check(any(ax_value(n, "name") == "Guided instructions" for n in switches), "the instructions switch is named")
    buttons = [ax_value(n, "name") for n in nodes if ax_value(n, "role") == "button"]
    check("Statistics" in buttons and "More settings" in buttons, f"the buttons are named ({buttons})")
    # The pace cues: one radio group named by the row's caption, the option in use checked.
    groups = [n for n in nodes if ax_value(n, "role") == "radiogroup"]
    cues = next((n for n in groups if ax_value(n, "name") == "Pace cues"), None)
    check(cues is not None, f"the pace cues are one named radio group ({[ax_value(n, 'name') for n in groups]})")
    if cues is not None:
        radios = [n for n in nodes if ax_value(n, "role") == "radio" and ax_group(nodes, n) is cues]
        names = [ax_value(n, "name") for n in radios]
        check("Off" in names and "Sound" in names, f"the group's options are radios by name ({names})")
        check(sum(1 for n in radios if ax_property(n, "checked") == "true") == 1,
              f"exactly one option is checked ({[(ax_value(n, 'name'), ax_property(n, 'checked')) for n in radios]})")
    page.wait("window.lullA11y.live().length > 0", 20, "the live region to speak")
    check(page.eval("document.getElementById('lull-live').getAttribute('aria-live')") == "polite",
          "the live region is polite")


def act(page, check):
    """After the first touch (a click from script is no gesture: it must not be the page's first)."""
    page.wait("window.lullA11y.controls().some(function (c) { return c.role === 'switch'; })", 20,
              "the menu's switch in words")
    # A press on the mirrored switch flips the program's switch, as a tap does.
    flip = ("(function (f) { for (var p in f) if (/Instructions Toggle$/.test(p)) return f[p].Toggle.isOn; })"
            "(window.lull.report().final)")
    before = page.eval(flip)
    page.eval("document.querySelector('#lull-controls [role=switch]').click()")
    page.wait(f"{flip} === {'false' if before else 'true'}", 10, "the mirrored switch to flip the program's")
    page.eval("document.querySelector('#lull-controls [role=switch]').click()")
    page.wait(f"{flip} === {'true' if before else 'false'}", 10, "and back")
    # Choosing a pace cue by its radio chooses it in the program, and the radio follows.
    chosen = ("(function (f) { for (var p in f) if (/Cues\\/Choice$/.test(p)) return f[p].SegmentedChoice.chosen; })"
              "(window.lull.report().final)")
    was = page.eval(chosen)
    other = 1 if was != 1 else 0
    page.eval(f"document.querySelectorAll('#lull-controls [role=radiogroup] input')[{other}].click()")
    page.wait(f"{chosen} === {other}", 10, "the mirrored radio to choose the program's pace cue")
    page.eval(f"document.querySelectorAll('#lull-controls [role=radiogroup] input')[{was}].click()")
    page.wait(f"{chosen} === {was}", 10, "and back")
