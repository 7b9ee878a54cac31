#!/usr/bin/env python3
"""The whole road of a print, driven only through Pexa's window.

Starts the printer simulator and the real program, finds the controls by
their accessible names over AT-SPI and clicks them with synthetic mouse
input: open res/test.stl, Print, OK in the confirmation, and checks what
the simulated printer received (the codes, then every job line), the
progress bar, "Printing complete.", the empty stage and the print time in
the information dialog. A second run pauses and resumes during the stream.

Run under a display with a private D-Bus session:
  dbus-run-session -- python3 print_through_window.py BUILD_DIR SOURCE_DIR [SHOTS_DIR]
Exit code 77 means skipped (no display or no accessibility bus).
"""

import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
# Folder for screenshots of the window at each step (third argument).
SHOTS = None


def log(*parts):
    print(*parts, flush=True)


class LineReader:
    """Collects the lines a child process writes, in a thread."""

    def __init__(self, stream):
        self.lines = []
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._run, args=(stream,), daemon=True)
        self.thread.start()

    def _run(self, stream):
        for line in stream:
            with self.lock:
                self.lines.append(line.rstrip("\n"))

    def snapshot(self):
        with self.lock:
            return list(self.lines)


def wait_for(predicate, timeout, what, step=0.1):
    end = time.time() + timeout
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    raise AssertionError("timed out waiting for " + what)


class Window:
    """Pexa's window as AT-SPI shows it."""

    def __init__(self, pyatspi):
        self.pyatspi = pyatspi
        self.app = None

    def find_app(self, pid, timeout=30):
        def look():
            desktop = self.pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                child = desktop.getChildAtIndex(i)
                try:
                    if child is not None and child.get_process_id() == pid:
                        return child
                except Exception:
                    continue
            return None
        self.app = wait_for(look, timeout, "Pexa on the accessibility bus", 0.5)
        return self.app

    def find(self, name, role=None, root=None, timeout=20, showing=True):
        pyatspi = self.pyatspi

        def match(node):
            try:
                if node.name != name:
                    return False
                if role is not None and node.getRoleName() != role:
                    return False
                return not showing or node.getState().contains(pyatspi.STATE_SHOWING)
            except Exception:
                return False

        def look():
            base = root if root is not None else self.app
            return pyatspi.findDescendant(base, match, breadth_first=True)
        return wait_for(look, timeout, "control '%s'" % name, 0.2)

    def dialog(self, title, timeout=30):
        def look():
            for i in range(self.app.childCount):
                w = self.app.getChildAtIndex(i)
                try:
                    if w is not None and title in w.name and w.getState().contains(self.pyatspi.STATE_SHOWING):
                        return w
                except Exception:
                    continue
            return None
        return wait_for(look, timeout, "window '%s'" % title, 0.2)

    def enabled(self, node):
        return node.getState().contains(self.pyatspi.STATE_ENABLED)

    def click(self, node):
        """A real left click in the middle of the control, once its window
        has settled where it will stay."""
        time.sleep(0.5)
        ext = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        x, y = ext.x + ext.width // 2, ext.y + ext.height // 2
        self.pyatspi.Registry.generateMouseEvent(x, y, "b1c")

    def value(self, node):
        return node.queryValue().currentValue

    def text(self, node):
        """What a value label shows (its description carries the text)."""
        return node.description


def shot(w, window, name):
    """The screen area of window (dialogs on top included) as PNG, when asked."""
    if not SHOTS or not shutil.which("xwd") or not shutil.which("pnmtopng"):
        return
    ext = window.queryComponent().getExtents(w.pyatspi.DESKTOP_COORDS)
    path = os.path.join(SHOTS, name + ".png")
    cmd = ("xwd -root -silent | xwdtopnm 2>/dev/null | pnmcut -left %d -top %d -width %d -height %d"
           " | pnmtopng > '%s'" % (max(ext.x, 0), max(ext.y, 0), ext.width, ext.height, path))
    subprocess.run(cmd, shell=True, check=False)
    log("screenshot:", path)


def cut_comment(line):
    at = line.find(";")
    if at == 0:
        return line
    if at > 0:
        line = line[:at].rstrip(" ")
    return line


def line_matches(job_line, sent):
    """A job line as the driver sends it: a trailing comment cut, and a line
    without extrusion carrying the last extrusion line's E part."""
    expected = cut_comment(job_line)
    return sent == expected or ("E" not in expected and re.fullmatch(re.escape(expected) + r" E.*", sent))


def check_stream(gcode_lines, stream_lines):
    """Every line of the job reached the printer once and in order, with or
    without a pause: lines still queued at a pause reach the printer before
    the pause codes."""
    job = [l.rstrip("\r") for l in gcode_lines]
    assert len(stream_lines) == len(job), "%d stream lines for %d job lines" % (len(stream_lines), len(job))
    for i, line in enumerate(job):
        assert line_matches(line, stream_lines[i]), "line %d: sent %r for %r" % (i + 1, stream_lines[i], line)


@contextlib.contextmanager
def program(build, source):
    """The printer simulator and Pexa started in a fresh configuration;
    yields (root, env, sim_out, status, pexa) and stops both afterwards."""
    root = tempfile.mkdtemp(prefix="pexa-window-")
    env = dict(os.environ)
    env.update({
        "XDG_CONFIG_HOME": os.path.join(root, "config"),
        "PEXA_WORK_DIR": os.path.join(root, "work"),
        "PEXA_LANG": "en",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "QT_ACCESSIBILITY": "1",
    })
    os.makedirs(env["PEXA_WORK_DIR"], mode=0o700)
    sim = subprocess.Popen([os.path.join(build, "bin", "pexa-printer-sim"), "--link",
                            os.path.join(root, "ttyPEXA"), "--time-scale", "0.15"],
                           stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=env)
    ports = sim.stdout.readline().strip()
    sim_out = LineReader(sim.stdout)
    env["VENDEL_PORTS"] = ports
    pexa = subprocess.Popen([os.path.join(build, "bin", "Pexa"), "--status-log"], cwd=source,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)
    status = LineReader(pexa.stdout)
    try:
        yield root, env, sim_out, status, pexa
    finally:
        pexa.terminate()
        try:
            pexa.wait(10)
        except subprocess.TimeoutExpired:
            pexa.kill()
        sim.terminate()
        try:
            sim.wait(10)
        except subprocess.TimeoutExpired:
            sim.kill()
        shutil.rmtree(root, ignore_errors=True)


def run(build, source, pyatspi, pause_run):
    with program(build, source) as (root, env, sim_out, status, pexa):
        return drive(build, source, pyatspi, pause_run, root, env, sim_out, status, pexa)


def file_dialog(w, title, path, button=None):
    """Types path into the file dialog titled title and confirms it with
    button (the title's word unless given)."""
    pyatspi = w.pyatspi
    dlg = w.dialog(title)
    field = wait_for(lambda: pyatspi.findDescendant(
        dlg, lambda n: n.getRoleName() == "text" and n.getState().contains(pyatspi.STATE_EDITABLE)
        and n.getState().contains(pyatspi.STATE_SHOWING)), 10, "file name field")
    field.queryEditableText().setTextContents(path)
    w.find(button or title, "push button", dlg).queryAction().doAction(0)


def open_model(w, main, path):
    """Opens path through Open's file dialog; returns the panel's size label
    once it shows the model."""
    open_button = w.find("Open", "push button", main)
    # On a loaded display a click can land before the window takes input;
    # the dialog not showing is then asked for again.
    for attempt in range(3):
        w.click(open_button)
        try:
            w.dialog("Open", timeout=10)
            break
        except AssertionError:
            if attempt == 2:
                raise
            log("the Open dialog did not show; clicking again")
    file_dialog(w, "Open", path)
    size = w.find("Size value", "label", main)
    wait_for(lambda: w.text(size) not in ("0 mm", "0 inch", ""), 30, "the model's size in the panel")
    return size


def prerequisites():
    """None when the test can run, else why it is skipped."""
    if not os.environ.get("DISPLAY"):
        return "needs a display (run under xvfb-run)"
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        return "python3-pyatspi is not installed"
    os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    return None


def host_commands(sim_out):
    return [l[1:].strip() for l in sim_out.snapshot() if l.startswith("<")]


def stream_lines(sim_out):
    out = []
    for l in sim_out.snapshot():
        m = re.match(r"~\d (.*)$", l)
        if m:
            out.append(m.group(1))
    return out


def drive(build, source, pyatspi, pause_run, root, env, sim_out, status, pexa):
    w = Window(pyatspi)
    wait_for(lambda: "Ready to print." in status.snapshot(), 60, "Ready to print.")
    w.find_app(pexa.pid)
    main = w.dialog("Pexa")
    if not pause_run:
        shot(w, main, "start-en")

    # Open the sample model through the file dialog.
    size = open_model(w, main, os.path.join(source, "res", "test.stl"))
    log("model opened:", w.text(size))
    if not pause_run:
        # Select the model: it stands in the middle of the stage.
        w.click(w.find("3D view", None, main))
        time.sleep(1.0)
        shot(w, main, "model-selected-en")

    # Print, then OK in the confirmation.
    print_button = w.find("Print", "push button", main)
    wait_for(lambda: w.enabled(print_button), 20, "Print enabled")
    w.click(print_button)
    confirm = w.dialog("Printing settings")
    work = env["PEXA_WORK_DIR"]
    gcode_copy = os.path.join(root, "job.gcode")
    stop_copy = threading.Event()

    def keep_gcode():
        # The job file lives only until heating ends: copy it when it appears.
        path = os.path.join(work, "result.gcode")
        while not stop_copy.is_set():
            if os.path.exists(path):
                try:
                    shutil.copyfile(path, gcode_copy)
                    return
                except OSError:
                    pass
            time.sleep(0.02)
    copier = threading.Thread(target=keep_gcode, daemon=True)
    copier.start()
    if not pause_run:
        time.sleep(0.5)
        shot(w, main, "confirmation-en")
    ok = w.find("OK", "push button", confirm)
    w.click(ok)
    # A click that landed before the window was placed is repeated.
    try:
        wait_for(lambda: not confirm.getState().contains(pyatspi.STATE_SHOWING), 10, "the confirmation to close")
    except AssertionError:
        w.click(ok)

    def codes_arrived():
        c = host_commands(sim_out)
        return "W28" in c and any(x.startswith("W109 T0 S") for x in c)
    wait_for(codes_arrived, 300, "the print start codes")
    commands = host_commands(sim_out)
    order = ["W800", "W930 F0"]
    at = [commands.index(x) for x in order]
    safe = [i for i, x in enumerate(commands) if x in ("W988", "W987")]
    size_i = [i for i, x in enumerate(commands) if x.startswith("W996 S")]
    home = commands.index("W28")
    heat = [i for i, x in enumerate(commands) if x.startswith("W109 T0 S")]
    assert at[0] < at[1] < safe[0] < size_i[0] < home < heat[0], commands
    job_size = int(commands[size_i[0]].split("S", 1)[1])
    log("print start codes in order:", commands[at[0]], commands[at[1]], commands[safe[0]],
        commands[size_i[0]], commands[home], commands[heat[0]])

    bar = w.find("Progress", "progress bar", main)
    seen = set()
    paused = False

    printing_shot = pause_run

    def progress_or_done():
        nonlocal paused, printing_shot
        value = int(w.value(bar))
        seen.add(value)
        if not printing_shot and 40 <= value <= 60:
            shot(w, main, "printing-en")
            printing_shot = True
        if pause_run and not paused and len(stream_lines(sim_out)) > 40:
            pause_and_resume(w, main, sim_out, status)
            paused = True
        return "Printing complete." in status.snapshot()
    wait_for(progress_or_done, 600, "Printing complete.", 0.2)
    log("progress bar values seen:", sorted(seen))
    assert any(0 < v < 100 for v in seen) or 100 in seen, seen
    stop_copy.set()
    assert os.path.exists(gcode_copy), "the job file was never seen"
    with open(gcode_copy, newline="") as f:
        gcode = f.read().split("\n")
    if gcode and gcode[-1] == "":
        gcode.pop()
    check_stream(gcode, stream_lines(sim_out))
    log("job lines streamed:", len(gcode), "of", len(gcode), "(%d bytes)" % job_size)
    if pause_run:
        assert paused, "the print ended before it could be paused"

    wait_for(lambda: w.text(size) in ("0 mm", "0 inch"), 30, "the stage emptied")
    log("stage emptied; status:", status.snapshot()[-3:])

    # The information dialog shows the print time.
    # The completion step blocks the window for a moment (its two waits
    # take no input): a click that falls into it is made again.
    info_button = w.find("Information", "push button", main)
    info = None
    for _ in range(4):
        w.click(info_button)
        try:
            info = w.dialog("Info", timeout=5)
            break
        except AssertionError:
            continue
    assert info is not None, "the information dialog never opened"
    time_label = w.find("Time : ", "label", info)
    if not pause_run:
        time.sleep(0.5)
        shot(w, main, "information-en")
    print_time = w.text(time_label)
    assert re.fullmatch(r"\d\d:\d\d", print_time), print_time
    log("information dialog print time:", print_time)
    w.find("OK", "push button", info).queryAction().doAction(0)
    return True


def pause_and_resume(w, main, sim_out, status):
    pause = w.find("Pause", "push button", main)
    wait_for(lambda: w.enabled(pause), 30, "Pause enabled")
    before = len(host_commands(sim_out))
    w.click(pause)
    box = w.dialog("Notice")
    w.find("Yes", "push button", box).queryAction().doAction(0)
    wait_for(lambda: any(s.startswith("Currently paused.") for s in status.snapshot()), 20, "the countdown text")
    # The lines queued on the wire still arrive, then the pause codes.
    wait_for(lambda: "W100" in host_commands(sim_out)[before:], 30, "the pause codes")
    lines_at_pause = len(stream_lines(sim_out))
    resume = w.find("Resume", "push button", main)
    wait_for(lambda: w.enabled(resume), 60, "Resume enabled")
    shot(w, main, "paused-en")
    time.sleep(1.0)
    assert len(stream_lines(sim_out)) - lines_at_pause < 8, "the stream went on while paused"
    w.click(resume)
    wait_for(lambda: len(stream_lines(sim_out)) > lines_at_pause + 20, 120, "the stream after resuming")
    log("paused after", lines_at_pause, "stream lines; host codes during the pause:",
        host_commands(sim_out)[before:before + 8])


def main():
    global SHOTS
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    build, source = sys.argv[1], sys.argv[2]
    if len(sys.argv) == 4:
        SHOTS = sys.argv[3]
        os.makedirs(SHOTS, exist_ok=True)
    why = prerequisites()
    if why:
        log("skipped:", why)
        return SKIP
    import pyatspi
    for pause_run in (False, True):
        log("--- run", "with pause and resume" if pause_run else "plain")
        run(build, source, pyatspi, pause_run)
    log("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
