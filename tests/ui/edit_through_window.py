#!/usr/bin/env python3
"""Editing a model and choosing the print settings, driven only through
Pexa's window.

Opens res/test.stl, saves it as STL, then in the edit dialog colours it,
turns it 90 degrees about Z with the dial, scales it to 150 % and moves it
30 mm in X, each page applied, and checks the size in the status panel;
undoes and redoes the move, saving after each, and checks every vertex of
those files against the first one under the transform. Then sets fill level
5 and support on in the settings, checks the profile file and the print
confirmation, and cancels it.

Run under a display with a private D-Bus session:
  dbus-run-session -- python3 edit_through_window.py BUILD_DIR SOURCE_DIR [SHOTS_DIR]
Exit code 77 means skipped (no display or no accessibility bus).
"""

import ctypes
import ctypes.util
import math
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import print_through_window as ui  # noqa: E402
from print_through_window import log, wait_for  # noqa: E402

# X keysyms for the keys the test presses.
END, BACKSPACE, PAGE_DOWN = 0xFF57, 0xFF08, 0xFF56


def press(w, keysym, times=1):
    for _ in range(times):
        w.pyatspi.Registry.generateKeyboardEvent(keysym, None, w.pyatspi.KEY_SYM)
        time.sleep(0.05)


def focus(window, control):
    """Keys go to control: its window made active first, which a click does
    not do on a display without a window manager."""
    window.queryComponent().grabFocus()
    time.sleep(0.3)
    control.queryComponent().grabFocus()
    time.sleep(0.3)


def type_into(w, window, field, text):
    """Empties field with the keyboard and types text: real keys, so the
    dialog sees the edit as a user's."""
    focus(window, field)
    press(w, END)
    press(w, BACKSPACE, 5)
    for ch in text:
        press(w, ord(ch))
    try:
        wait_for(lambda: field.queryText().getText(0, -1) == text, 5, "'%s' in %s" % (text, field.name))
    except AssertionError as e:
        raise AssertionError("%s; it shows %r" % (e, field.queryText().getText(0, -1))) from None


def close_window(title):
    """Closes the top-level window titled title as its title bar's close
    button would: the test display has no window manager to draw one."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True, check=True).stdout
    ids = re.findall(r"^\s*(0x[0-9a-f]+) \"%s\"" % re.escape(title), tree, re.M)
    assert ids, "no window titled " + title
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
    display = x11.XOpenDisplay(None)
    try:
        for wid in ids:
            ev = ClientMessage()
            ev.type = 33  # ClientMessage
            ev.window = int(wid, 16)
            ev.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", False)
            ev.format = 32
            ev.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", False)
            x11.XSendEvent(display, ev.window, False, 0, ctypes.byref(ev))
        x11.XFlush(display)
    finally:
        x11.XCloseDisplay(display)


def dimensions(text):
    """The three extents in a size text such as 24x24x18."""
    m = re.search(r"(\d+(?:\.\d+)?)x(\d+(?:\.\d+)?)x(\d+(?:\.\d+)?)", text)
    assert m, "no size in %r" % text
    return tuple(float(v) for v in m.groups())


def wait_size(w, size, expected, what):
    wait_for(lambda: re.search(r"\d", w.text(size)) and dimensions(w.text(size)) == expected, 15,
             "size %s %s (shown: %s)" % ("x".join("%g" % v for v in expected), what, w.text(size)))
    log("size", what + ":", w.text(size))


def stl_vertices(path):
    with open(path) as f:
        return [tuple(float(v) for v in m.groups())
                for m in re.finditer(r"vertex\s+(\S+)\s+(\S+)\s+(\S+)", f.read())]


def bounds(points):
    return [(min(p[i] for p in points), max(p[i] for p in points)) for i in range(3)]


def save_stl(w, main, path):
    w.click(w.find("Save", "push button", main))
    ui.file_dialog(w, "Save As", path, button="Save")
    notice = w.dialog("Notice", timeout=60)
    w.find("OK", "push button", notice).queryAction().doAction(0)
    wait_for(lambda: os.path.exists(path), 10, path)
    return stl_vertices(path)


def check_transform(before, after, shift):
    """after is before turned 90 degrees about Z and scaled to 150 % about
    the model's middle, standing on the stage, shift mm further in X."""
    assert len(after) == len(before), "%d vertices saved, %d before" % (len(after), len(before))
    b0, b1 = bounds(before), bounds(after)
    centre0 = [(lo + hi) / 2 for lo, hi in b0]
    centre1 = [(lo + hi) / 2 for lo, hi in b1]
    assert math.isclose(centre1[0] - centre0[0], shift, abs_tol=0.05), (centre0, centre1)
    assert math.isclose(centre1[1], centre0[1], abs_tol=0.05), (centre0, centre1)
    assert math.isclose(b1[2][0], b0[2][0], abs_tol=0.05), "the model left the stage: %s" % (b1,)
    angle = math.radians(90)
    c, s = math.cos(angle), math.sin(angle)
    scale = 1.5
    worst = 0.0
    for p, q in zip(before, after):
        x, y = scale * (p[0] - centre0[0]), scale * (p[1] - centre0[1])
        expected = (centre1[0] + c * x - s * y, centre1[1] + s * x + c * y, b1[2][0] + scale * (p[2] - b0[2][0]))
        worst = max(worst, max(abs(a - b) for a, b in zip(expected, q)))
    # A turn the wrong way would put points up to 24 mm away.
    assert worst < 0.05, "vertices off the expected transform by up to %.3f mm" % worst
    log("saved vertices match the transform, moved %g mm; bounds" % shift,
        [("%.2f" % lo, "%.2f" % hi) for lo, hi in b1])


def edit_model(w, main):
    w.click(w.find("Edit", "push button", main))
    edit = w.dialog("EDIT")

    def page(name):
        w.click(w.find(name, "page tab", edit))
        time.sleep(0.3)

    page("Color")
    w.click(w.find("Colour 5", "push button", edit))
    w.click(w.find("Apply the colour", "push button", edit))

    page("Rotation")
    dial = w.find("Rotation Z dial", None, edit)
    focus(edit, dial)
    # The dial starts at 0; a page key turns it by 10 degrees.
    press(w, PAGE_DOWN, 9)
    field = w.find("Rotation Z in degrees", "text", edit)
    wait_for(lambda: field.queryText().getText(0, -1) == "90", 5, "90 in the Z rotation field")
    ui.shot(w, edit, "edit-rotation")
    w.click(w.find("Apply the rotation", "push button", edit))

    page("Size")
    type_into(w, edit, w.find("Size in percent", "text", edit), "150")
    ui.shot(w, edit, "edit-size")
    w.click(w.find("Apply the size", "push button", edit))

    page("Position")
    type_into(w, edit, w.find("Position X in mm", "text", edit), "30")
    w.click(w.find("Apply the position", "push button", edit))
    return edit


def gone(w, node):
    """Hidden, or already destroyed with its window."""
    try:
        return not node.getState().contains(w.pyatspi.STATE_SHOWING)
    except Exception:
        return True


def shown_value(w, window, name):
    """The value beside the caption name: the label of that name that
    carries a text for readers (the caption carries none)."""
    node = w.pyatspi.findDescendant(window, lambda n: n.name == name and n.getRoleName() == "label"
                                    and bool(n.description))
    assert node is not None, "no value shown for " + name
    return w.text(node)


def settings_and_confirmation(w, main, env):
    w.click(w.find("Settings", "push button", main))
    dlg = w.dialog("SETTING")
    for choice in ("Fill: 5", "Support: On"):
        radio = w.find(choice, "radio button", dlg)
        w.click(radio)
        wait_for(lambda: radio.getState().contains(w.pyatspi.STATE_CHECKED), 5, choice + " checked")
    w.click(w.find("OK", "push button", dlg))
    profile = os.path.join(env["XDG_CONFIG_HOME"], "Pexa", "tolka.ini")

    def profile_lines():
        try:
            with open(profile) as f:
                return set(l.strip() for l in f)
        except OSError:
            return set()
    wait_for(lambda: {"fill_density=40", "support=1"} <= profile_lines(), 10,
             "fill_density=40 and support=1 in " + profile)
    log("profile holds fill_density=40 and support=1")

    print_button = w.find("Print", "push button", main)
    wait_for(lambda: w.enabled(print_button), 20, "Print enabled")
    w.click(print_button)
    confirm = w.dialog("Printing settings")
    shown = {name: shown_value(w, confirm, name) for name in ("Support", "Fill")}
    assert shown == {"Support": "On", "Fill": "5"}, shown
    log("confirmation shows", shown)
    w.click(w.find("Cancel", "push button", confirm))
    wait_for(lambda: gone(w, confirm), 10, "the confirmation to close")


def drive(source, pyatspi, root, env, status, pexa):
    w = ui.Window(pyatspi)
    wait_for(lambda: "Ready to print." in status.snapshot(), 60, "Ready to print.")
    w.find_app(pexa.pid)
    main = w.dialog("Pexa")
    size = ui.open_model(w, main, os.path.join(source, "res", "test.stl"))
    wait_size(w, size, (24, 24, 18), "as opened")
    w.click(w.find("3D view", None, main))
    before = save_stl(w, main, os.path.join(root, "before.stl"))

    edit = edit_model(w, main)
    wait_size(w, size, (36, 36, 27), "after the edits")
    # Undo, Save and Settings wait while the edit dialog is open.
    close_window("EDIT")
    wait_for(lambda: gone(w, edit), 10, "the edit dialog to close")
    # Undo takes back the move only, redo brings it again. The panel's size
    # is no witness here (the move keeps it), so the saved files tell.
    w.click(w.find("Undo", "push button", main))
    check_transform(before, save_stl(w, main, os.path.join(root, "undone.stl")), 0)
    w.click(w.find("Redo", "push button", main))
    check_transform(before, save_stl(w, main, os.path.join(root, "redone.stl")), 30)
    settings_and_confirmation(w, main, env)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    build, source = sys.argv[1], sys.argv[2]
    if len(sys.argv) == 4:
        ui.SHOTS = sys.argv[3]
        os.makedirs(ui.SHOTS, exist_ok=True)
    why = ui.prerequisites()
    if why:
        log("skipped:", why)
        return ui.SKIP
    import pyatspi
    with ui.program(build, source) as (root, env, _sim_out, status, pexa):
        drive(source, pyatspi, root, env, status, pexa)
    log("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
