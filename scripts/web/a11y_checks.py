"""Accessibility checks of the running page, called from browser_test.py: the page's lang names the
language of the texts, and the keyboard alone reaches the difficulty slider, changes it, reaches the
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
    """From the statistics page: Page Up to the menu, then the keyboard-only way back."""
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
