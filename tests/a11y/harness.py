"""Drives the built program through the accessibility bus, as a screen reader would.

scripts/test.sh starts the test display, a private session bus and the accessibility bus on it;
a test starts the program with a program folder of its own, finds controls by role and accessible
name, presses them by their action and types into them. Every step is printed as it happens, so a
test that is killed still shows where it was.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

# A generous deadline for anything the program does in answer to a step: under load a window can
# take many seconds to show. Waits end as soon as their condition holds, so this costs nothing
# when all is well.
DEADLINE = 90.0

_started = time.monotonic()


def say(text):
    """Prints one progress line at once, with the seconds since the test started."""
    print("%7.1f s  %s" % (time.monotonic() - _started, text), flush=True)


def _private_session():
    """The test display and the private accessibility bus. This process and the program it starts
    use them and nothing of the caller's desktop: pyatspi would otherwise follow the caller's
    $DISPLAY to the bus named on its root window. The address is set before pyatspi connects."""
    display = os.environ.get("SOLVANE_TEST_DISPLAY")
    bus = os.environ.get("SOLVANE_TEST_A11Y_BUS")
    if not display or not bus:
        say("FAIL: SOLVANE_TEST_DISPLAY or SOLVANE_TEST_A11Y_BUS is not set: run through scripts/test.sh")
        sys.exit(1)
    os.environ["DISPLAY"] = display
    os.environ["AT_SPI_BUS_ADDRESS"] = bus
    os.environ.pop("WAYLAND_DISPLAY", None)
    return display, bus


TEST_DISPLAY, TEST_A11Y_BUS = _private_session()

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
from gi.repository import Atspi  # noqa: E402

# A loaded machine answers late, not never: a call that timed out after libatspi's default 0.8 s
# may still have been carried out (a press), so a call waits as long as a step may take.
Atspi.set_timeout(int(DEADLINE * 1000 / 3), int(DEADLINE * 1000))

WIZARD_TITLE = "Solvane quick setup wizard"


class SkipTest(Exception):
    pass


def wait_until(predicate, timeout=DEADLINE, step=0.05):
    """Polls predicate until it returns a true value or the time is up; returns the last value."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= end:
            return value
        time.sleep(step)


class Program:
    """The built program on the test display, with a program folder of its own."""

    def __init__(self, build_dir, data_home=None, extra_env=None):
        self.binary = os.path.join(build_dir, "app", "solvane")
        self.own_home = data_home is None
        self.data_home = data_home or tempfile.mkdtemp(prefix="solvane-a11y-")
        self.folder = os.path.join(self.data_home, "solvane")
        env = dict(os.environ)
        env.update({
            "DISPLAY": TEST_DISPLAY,
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "XDG_DATA_HOME": self.data_home,
            "QT_LOGGING_RULES": "solvane.*.info=true",
        })
        env.pop("SOLVANE_DATA_DIR", None)
        # Qt 6.4 takes a set AT_SPI_BUS_ADDRESS but never registers on that bus; the program finds
        # the same bus on the test display's root window and on the private session bus.
        env.pop("AT_SPI_BUS_ADDRESS", None)
        env.update(extra_env or {})
        self.log_path = os.path.join(self.data_home, "program.log")
        self.log = open(self.log_path, "wb")
        self.process = subprocess.Popen([self.binary], env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.app = None
        say("started the program (pid %d) in %s" % (self.process.pid, self.data_home))

    def said(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def find_app(self, timeout=DEADLINE):
        def lookup():
            if self.process.poll() is not None:
                raise AssertionError("the program ended early (%s): %s" % (self.process.returncode, self.said()))
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                try:
                    if app is not None and app.get_process_id() == self.process.pid:
                        return app
                except Exception:
                    continue
            return None
        self.app = wait_until(lookup, timeout, 0.2)
        if not self.app:
            raise AssertionError("the program never appeared on the accessibility bus: " + self.said())
        say("the program is on the accessibility bus")
        return self.app

    def find_all(self, role, name=None):
        found = []

        def walk(node, depth=0):
            if node is None or depth > 40:
                return
            try:
                if node.getRole() == role and (name is None or node.name == name):
                    found.append(node)
                count = node.childCount
            except Exception:
                return
            # A child that goes away while the tree is read (a window laid out again) leaves
            # its siblings to be read.
            for i in range(count):
                try:
                    child = node.getChildAtIndex(i)
                except Exception:
                    continue
                walk(child, depth + 1)
        walk(self.app)
        return found

    def find(self, role, name, timeout=DEADLINE):
        node = wait_until(lambda: (self.find_all(role, name) or [None])[0], timeout, 0.2)
        if node is None:
            raise AssertionError("no %s named %r" % (role, name))
        say("found %s %r" % (role, name))
        return node

    @staticmethod
    def press(node):
        action = node.queryAction()
        for i in range(action.nActions):
            if action.getName(i).lower() in ("press", "click"):
                say("pressing %r" % node.name)
                action.doAction(i)
                return
        raise AssertionError("%r has no press action" % node.name)

    def choose(self, answer, timeout=DEADLINE):
        """Selects a radio button by its accessible name."""
        button = self.find(pyatspi.ROLE_RADIO_BUTTON, answer, timeout)
        say("choosing %r" % answer)
        button.queryAction().doAction(0)

    def finish_first_run(self):
        """Answers the setup wizard of a first start the shortest way (the alarm only, the computer
        stays on) and waits for the main window, as a new user's first minute leaves the program."""
        self.find_app()
        self.find(pyatspi.ROLE_DIALOG, WIZARD_TITLE)
        self.choose("No, I just want the alarm")
        self.press(self.find(pyatspi.ROLE_PUSH_BUTTON, "Next"))
        self.choose("No, I leave my computer fully 'ON' at night anyway")
        self.press(self.find(pyatspi.ROLE_PUSH_BUTTON, "Next"))
        self.press(self.find(pyatspi.ROLE_PUSH_BUTTON, "Finish"))
        self.find(pyatspi.ROLE_PUSH_BUTTON, "Stop")

    def wait_said(self, text, timeout=DEADLINE):
        return wait_until(lambda: text in self.said(), timeout, 0.1)

    def stop(self, timeout=DEADLINE):
        """Asks the program to quit as a logout does; returns its exit code."""
        if self.process.poll() is None:
            say("asking the program to quit (SIGTERM)")
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
                raise AssertionError("the program did not quit on SIGTERM")
        return self.process.returncode

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()
        if self.own_home:
            shutil.rmtree(self.data_home, ignore_errors=True)


def run(tests):
    """Runs each test function with the build folder; prints one line each and a closing count."""
    build_dir = sys.argv[1]
    passed = failed = 0
    for test in tests:
        say("START " + test.__name__)
        try:
            test(build_dir)
            say("PASS " + test.__name__)
            passed += 1
        except SkipTest as e:
            say("SKIP %s %s" % (test.__name__, e))
            failed += 1  # the test script starts every service: a skip here is a fault of the set-up
        except Exception as e:  # noqa: BLE001 — report every failure the same way
            say("FAIL %s %r" % (test.__name__, e))
            traceback.print_exc(file=sys.stdout)
            sys.stdout.flush()
            failed += 1
    say("%d passed, %d failed" % (passed, failed))
    sys.exit(1 if failed else 0)


# Helpers that drive controls as a screen reader does, beside the press of Program.press.

def do_action(node, name):
    """Runs the accessible action of that name (case ignored) on node."""
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == name.lower():
            action.doAction(i)
            return
    raise AssertionError("%r has no %s action" % (node.name, name))


def toggle(node):
    """Toggles a check box, an option or a list row by its Toggle action: no click is sent."""
    do_action(node, "toggle")


def set_text(node, text):
    """Sets a text field's whole text through the EditableText interface, without keystrokes."""
    node.queryEditableText().setTextContents(text)


def text_of(node):
    return node.queryText().getText(0, -1)


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def focused_controls(program):
    """The controls that have the keyboard focus (rows and tabs carry a focused state of their own,
    so they are left out)."""
    skip = (pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL)
    found = []
    for node in descendants(program.app):
        try:
            if node.getRole() not in skip and node.getState().contains(pyatspi.STATE_FOCUSED):
                found.append(node)
        except Exception:
            continue
    return found


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def press_keys(program, window, keys):
    """Types keys (xdotool names, e.g. "Tab", "Return", "alt+n") into one window of the program on
    the test display: the window whose place is that of the accessible `window` (a dialog, a
    frame). Tests that type take turns on the display (RESOURCE_LOCK)."""
    display = os.environ["SOLVANE_TEST_DISPLAY"]
    env = dict(os.environ, DISPLAY=display)
    wanted = extents(window)

    def search():
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(program.process.pid), "--name", "."],
                             env=env, capture_output=True, text=True).stdout.split()
        for wid in ids:
            shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], env=env, capture_output=True,
                                   text=True).stdout
            g = dict(line.split("=", 1) for line in shell.split() if "=" in line)
            if tuple(int(g.get(k, -1)) for k in ("X", "Y", "WIDTH", "HEIGHT")) == wanted:
                return wid
        return None
    wid = wait_until(search, 15.0, 0.2)
    if not wid:
        raise AssertionError("no window of the program stands where %r is (%s)" % (window.name, wanted))
    # On top, as the window a user types into: another window may lie over it on a display with no
    # window manager.
    subprocess.run(["xdotool", "windowraise", wid], env=env, check=True, timeout=15)
    subprocess.run(["xdotool", "windowfocus", "--sync", wid], env=env, check=True, timeout=15)
    for key in keys.split():
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], env=env, check=True, timeout=15)


def screen_pixels(x, y, width, height):
    """The colours (0xRRGGBB) of a rectangle of the test display, row by row."""
    import ctypes
    import ctypes.util
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.c_void_p
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetPixel.restype = ctypes.c_ulong
    x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(os.environ["SOLVANE_TEST_DISPLAY"].encode())
    if not display:
        raise AssertionError("the test display cannot be opened")
    try:
        image = x11.XGetImage(display, x11.XDefaultRootWindow(display), x, y, width, height, 0xFFFFFFFF, 2)
        if not image:
            raise AssertionError("no image of %s" % ((x, y, width, height),))
        return [[x11.XGetPixel(image, i, j) & 0xFFFFFF for i in range(width)] for j in range(height)]
    finally:
        x11.XCloseDisplay(display)


def descendants(node, depth=0):
    """node and every node under it, depth first."""
    if node is None or depth > 40:
        return
    yield node
    try:
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return
    for child in children:
        yield from descendants(child, depth + 1)


def label_text(node):
    """What a label or text shows (a label named otherwise than its text reads its text)."""
    try:
        return text_of(node)
    except NotImplementedError:
        return node.name or ""


def find_in(node, role, name=None):
    """The first showing control of that role (and name) under node."""
    for n in descendants(node):
        try:
            if n.getRole() == role and (name is None or n.name == name) and showing(n):
                return n
        except Exception:
            continue
    return None


def shown_texts(window):
    texts = []
    for n in descendants(window):
        try:
            if n.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_TEXT) and showing(n):
                texts.append(label_text(n))
        except Exception:
            continue
    return texts


def box_saying(program, fragment, timeout=10.0):
    """The showing window of the program (a message box, a question) that says fragment."""
    def look():
        app = program.app
        for window in [app.getChildAtIndex(i) for i in range(app.childCount)]:
            try:
                if window is not None and showing(window) and any(fragment in t for t in shown_texts(window)):
                    return window
            except Exception:
                continue  # a window that went meanwhile
        return None
    window = wait_until(look, timeout, 0.2)
    if window is None:
        raise AssertionError("no box says %r" % fragment)
    return window


def answer(program, fragment, button):
    """Presses a button of the box that says fragment; returns all the box says."""
    window = box_saying(program, fragment)
    said = "\n".join(shown_texts(window))
    node = find_in(window, pyatspi.ROLE_PUSH_BUTTON, button)
    if node is None:
        raise AssertionError("the box saying %r has no %s button" % (fragment, button))
    Program.press(node)
    return said


def control(program, role, name):
    """The showing control of that role and name: a screen reader reads what the window shows."""
    node = wait_until(lambda: next((n for n in program.find_all(role, name) if showing(n)), None), 10.0, 0.1)
    if node is None:
        raise AssertionError("no showing %s named %r" % (role, name))
    return node


def tab_walk(program, window, done, name_of=lambda node: node.name, presses=20):
    """Types Tab into window until done(names) holds; returns the names of the controls the focus
    went to, one a move. A key the shared display drops moves nothing and is typed again."""
    def focused():
        nodes = focused_controls(program)
        return name_of(nodes[0]) if nodes else None
    names = []
    for _ in range(presses):
        before = focused()

        def moved():
            now = focused()
            return now if now not in (None, before) else None
        press_keys(program, window, "Tab")
        now = wait_until(moved, 5)
        if now:
            names.append(now)
        if done(names):
            return names
    raise AssertionError("Tab went only to %s" % names)


# Helpers for tests that ring the alarm in real time, reach windows with the real pointer and put
# services on the session bus.

WINDOW_SIZE = (392, 398)  # the main window


def display_env():
    return dict(os.environ, DISPLAY=os.environ["SOLVANE_TEST_DISPLAY"])


def xdotool(*args):
    return subprocess.run(["xdotool", *args], env=display_env(), capture_output=True, text=True,
                          timeout=15).stdout


def first_run_home(build_dir):
    """A data home whose program folder is as a first start leaves it: the wizard answered the
    shortest way, then the program quit. The caller removes it."""
    program = Program(build_dir)
    program.own_home = False
    try:
        program.finish_first_run()
        assert program.stop() == 0, program.said()
    finally:
        program.close()
    return program.data_home


def copy_home(template):
    """A new data home holding a copy of template's program folder."""
    home = tempfile.mkdtemp(prefix="solvane-a11y-")
    shutil.copytree(os.path.join(template, "solvane"), os.path.join(home, "solvane"))
    return home


_DAILY_WAKE_TIME = 506  # in "sv.ini": a date as days since 1899-12-30 (little-endian double)
_AUTO_SNOOZE_ON = 666  # little-endian 16-bit
_AUTO_SNOOZE_SECONDS = 668
_WINDOW_TOP = 7286  # twips, little-endian 32-bit
_WINDOW_LEFT = 7290


def _patch_record(folder, offset, fmt, value):
    import struct
    path = os.path.join(folder, "sv.ini")
    with open(path, "r+b") as f:
        f.seek(offset)
        f.write(struct.pack(fmt, value))


def set_daily_wake_up(folder, when):
    """Stores when (a datetime) as the daily wake-up time of the program folder."""
    import datetime
    epoch = datetime.datetime(1899, 12, 30)
    _patch_record(folder, _DAILY_WAKE_TIME, "<d", (when - epoch).total_seconds() / 86400.0)


def set_window_position(folder, left, top):
    """Stores the main window's position (pixels) in the program folder."""
    _patch_record(folder, _WINDOW_LEFT, "<i", left * 15)
    _patch_record(folder, _WINDOW_TOP, "<i", top * 15)


def set_auto_snooze(folder, seconds):
    """Switches the automatic snooze on, after seconds of ringing."""
    _patch_record(folder, _AUTO_SNOOZE_ON, "<h", 1)
    _patch_record(folder, _AUTO_SNOOZE_SECONDS, "<h", seconds)


def stored_window_position(folder):
    import struct
    with open(os.path.join(folder, "sv.ini"), "rb") as f:
        data = f.read()
    top, left = struct.unpack_from("<ii", data, _WINDOW_TOP)
    return left / 15, top / 15


def set_setting(folder, key, value):
    """Sets one key of the settings line "news.ini"."""
    import re
    path = os.path.join(folder, "news.ini")
    with open(path, "rb") as f:
        line = f.read()
    new, count = re.subn(rb"#" + key.encode() + rb" = [^#]*", b"#" + key.encode() + b" = " + value.encode() + b" ",
                         line)
    assert count == 1, "no %s in news.ini" % key
    with open(path, "wb") as f:
        f.write(new)


def next_minute(at_least):
    """The first whole minute that is at least at_least seconds away."""
    import datetime
    due = datetime.datetime.now() + datetime.timedelta(seconds=at_least)
    if due.second or due.microsecond:
        due = due.replace(second=0, microsecond=0) + datetime.timedelta(minutes=1)
    return due


def windows_of(program, name):
    """The X windows of the program shown with this title, as (id, x, y, width, height)."""
    found = []
    for wid in xdotool("search", "--all", "--onlyvisible", "--pid", str(program.process.pid), "--name",
                       "^%s$" % name).split():
        geometry = dict(line.strip().split(": ", 1) for line in
                        xdotool("getwindowgeometry", wid).splitlines()[1:] if ": " in line)
        x, y = (int(v) for v in geometry.get("Position", "0,0 ").split()[0].split(","))
        w, h = (int(v) for v in geometry.get("Geometry", "0x0").split("x"))
        found.append((wid, x, y, w, h))
    return found


def main_window(program, timeout=10.0):
    """The X window of the main window (titled "Solvane", the size of the clock face)."""
    def look():
        return [w for w in windows_of(program, "Solvane") if (w[3], w[4]) == WINDOW_SIZE]
    found = wait_until(look, timeout, 0.2)
    if not found:
        raise AssertionError("the main window is not on the display")
    return found[0]


def click(node, window_id=None):
    """Clicks the middle of an accessible control with the real pointer, as a person does; the
    window is raised first (there is no window manager on the test display)."""
    if window_id:
        xdotool("windowraise", window_id)
    ext = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = ext.x + ext.width // 2, ext.y + ext.height // 2
    # In from the side, so the control sees the pointer arrive before the press.
    xdotool("mousemove", str(x + ext.width // 2 + 5), str(y))
    xdotool("mousemove", str(x), str(y))
    xdotool("click", "1")


def wizard_to_standby(program):
    """Answers a first start's wizard up to its standby step: the alarm only, the computer to
    go to standby at night."""
    program.find_app(timeout=30)
    program.find(pyatspi.ROLE_DIALOG, WIZARD_TITLE, timeout=20)
    program.choose("No, I just want the alarm")
    program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, "Next"))
    program.choose("I prefer to have it on standby, let's test my computer's standby compatibility")
    program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, "Next"))


def top_level(program, name, timeout=10.0):
    """A window of the program by its title, whatever its role."""
    def look():
        for i in range(program.app.childCount):
            w = program.app.getChildAtIndex(i)
            if w is not None and w.name == name:
                return w
        return None
    w = wait_until(look, timeout, 0.2)
    if w is None:
        raise AssertionError("no window titled %r" % name)
    return w


class BusService:
    """A service that owns a name on the test's session bus and answers nothing else
    (python3-dbusmock stands in for it), for as long as the test keeps it."""

    def __init__(self, name, path, interface):
        self.name = name
        self.mock = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--session", name, path, interface],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_until(self.owned, 20.0, 0.1):
            self.close()
            raise AssertionError("%s never appeared on the session bus" % name)

    def owned(self):
        reply = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.freedesktop.DBus",
                                "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + self.name],
                               capture_output=True, text=True, timeout=10).stdout
        return "true" in reply

    def close(self):
        self.mock.terminate()
        try:
            self.mock.wait(5)
        except subprocess.TimeoutExpired:
            self.mock.kill()
            self.mock.wait()


class LogindBus:
    """A bus of the test's own with python3-dbusmock's logind on it, which the program takes for
    the system bus (SOLVANE_SYSTEM_BUS_ADDRESS); the calls logind received are logged."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="solvane-logind-")
        self.daemon = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1",
             "--address=unix:path=" + os.path.join(self.dir, "bus")], stdout=subprocess.PIPE, text=True)
        self.address = self.daemon.stdout.readline().strip()
        self.log = os.path.join(self.dir, "calls.log")
        self.mock = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--template", "logind", "-l", self.log],
                                     env=dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=self.address),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def up():
            return "true" in subprocess.run(
                ["dbus-send", "--bus=" + self.address, "--print-reply=literal", "--dest=org.freedesktop.DBus",
                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.login1"],
                capture_output=True, text=True, timeout=10).stdout
        if not wait_until(up, 20.0, 0.1):
            self.close()
            raise AssertionError("the logind mock never appeared")

    def calls(self):
        try:
            with open(self.log) as f:
                return f.read()
        except OSError:
            return ""

    def close(self):
        for p in (self.mock, self.daemon):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


class ClockOffset:
    """The program's wall clock as SOLVANE_CLOCK_OFFSET_FILE sets it: a file holding how many
    milliseconds it runs ahead of the system's (negative: behind). Moving it later is what a
    suspend looks like to the program: the wall clock jumps, its timers do not."""

    def __init__(self, seconds=0.0):
        self.dir = tempfile.mkdtemp(prefix="solvane-clock-")
        self.file = os.path.join(self.dir, "offset")
        self.ms = 0
        self.move(seconds)
        self.env = {"SOLVANE_CLOCK_OFFSET_FILE": self.file}

    def move(self, seconds):
        self.ms += int(round(seconds * 1000))
        with open(self.file + ".new", "w") as f:
            f.write("%d\n" % self.ms)
        os.replace(self.file + ".new", self.file)

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def ringing_in(seconds):
    """A wake-up time, and the clock offset that makes a program started now reach it in about
    seconds: the time is a whole minute, the program's clock runs up to a minute behind."""
    import datetime
    ring = datetime.datetime.now() + datetime.timedelta(seconds=seconds)
    wake = ring.replace(second=0, microsecond=0)
    return wake, (wake - ring).total_seconds()
