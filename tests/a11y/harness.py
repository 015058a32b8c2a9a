"""Drives the built program through the accessibility bus, as a screen reader would.

Each test process starts services of its own when it imports this module (a display, a session
bus, the accessibility bus on them and a sound server), so the tests run side by side; a test
starts the program with a program folder of its own, finds controls by role and accessible name,
presses them by their action and types into them. Every step is printed as it happens, so a test
that is killed still shows where it was.
"""
import atexit
import ctypes
import ctypes.util
import os
import select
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


def end_process(process, timeout):
    """Ends a process this test started: asked first, killed if it has not ended in timeout s."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class _Session:
    """The services of one test process, all its own and all started here: an X display (Xvfb,
    with the tray host trayer when it is installed), a private session bus, the accessibility bus
    of that session on that display, and a PulseAudio daemon with one null sink. No other test
    types into its windows, moves its pointer, sees its programs on the accessibility bus or hears
    them. This process and everything it starts use these and nothing of the caller's desktop:
    pyatspi would otherwise follow the caller's $DISPLAY to the bus named on its root window. Each
    service is ended by its pid when the test process ends, and by the kernel when it is killed."""

    START = 60.0  # a loaded machine may take long to start a service

    def __init__(self):
        runtime = os.environ.get("SOLVANE_TEST_RUNTIME")
        if not runtime or not os.environ.get("SOLVANE_TEST_SYSTEM_BUS"):
            say("FAIL: SOLVANE_TEST_RUNTIME or SOLVANE_TEST_SYSTEM_BUS is not set: run through scripts/test.sh")
            sys.exit(1)
        self.dir = tempfile.mkdtemp(prefix="a11y-", dir=runtime)
        self.processes = []
        atexit.register(self.close)
        # ctest ends a test that is out of time: its services and programs are ended too.
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
        try:
            self._start()
        except Exception as e:  # noqa: BLE001 — a set-up that fails says why and ends the test
            say("FAIL: the test's own services did not start: %s" % e)
            sys.exit(1)

    def _path(self, *names):
        return os.path.join(self.dir, *names)

    def _spawn(self, name, args, env=None, **kwargs):
        """Starts a service whose output goes to a log of its own; it is sent SIGTERM when this
        process ends, however it ends."""
        log = open(self._path(name + ".log"), "wb")
        process = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, stdout=kwargs.pop("stdout", log),
                                   stderr=log, preexec_fn=_end_with_parent, **kwargs)
        log.close()
        self.processes.append((name, process))
        return process

    def _wait_for(self, name, condition):
        process = dict(self.processes)[name]
        end = time.monotonic() + self.START
        while True:
            value = condition()
            if value:
                return value
            if process.poll() is not None or time.monotonic() >= end:
                with open(self._path(name + ".log"), "rb") as f:
                    log = f.read().decode("utf-8", "replace")
                raise RuntimeError("%s %s; its log: %s" % (
                    name, "ended" if process.poll() is not None else "did not come up in time", log))
            time.sleep(0.05)

    def _start(self):
        # The environment every process of the test starts from: nothing leads to the caller's
        # desktop, and the per-user folders are the test's own.
        for name in ("WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "AT_SPI_BUS_ADDRESS", "PULSE_SERVER",
                     "PULSE_SINK", "PULSE_COOKIE", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                     "XDG_STATE_HOME"):
            os.environ.pop(name, None)
        home, runtime = self._path("home"), self._path("runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        os.environ.update({"HOME": home, "XDG_RUNTIME_DIR": runtime,
                           # The test environment's stand-in for the system bus, on which nothing runs.
                           "DBUS_SYSTEM_BUS_ADDRESS": os.environ["SOLVANE_TEST_SYSTEM_BUS"]})

        # The display: Xvfb takes the first free display number itself and writes it to the pipe.
        # It keeps its root window's properties (the accessibility bus below) when its last client
        # leaves.
        read_end, write_end = os.pipe()
        self._spawn("Xvfb", ["Xvfb", "-noreset", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n"):
                ready = self._wait_for("Xvfb", lambda: select.select([pipe], [], [], 0.05)[0])
                chunk = ready[0].read(16)
                if not chunk:
                    break
                number += chunk
        if not number.strip().isdigit():
            raise RuntimeError("Xvfb gave no display number (%r)" % number)
        self.display = ":" + number.strip().decode()
        os.environ["DISPLAY"] = self.display
        if shutil.which("trayer"):
            self._spawn("trayer", ["trayer", "--SetDockType", "true", "--expand", "true"])
            self._wait_for("trayer", lambda: _x11_selection_owned(self.display, "_NET_SYSTEM_TRAY_S0"))

        # The session bus.
        self._spawn("session-bus", ["dbus-daemon", "--session", "--nofork", "--print-address=1",
                                    "--address=unix:path=" + self._path("session-bus")], stdout=subprocess.PIPE)
        bus = dict(self.processes)["session-bus"]
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        bus.stdout.close()

        # The accessibility bus of that session, asked of its launcher and named on the display's
        # root window, where Qt and the accessibility library look first: every way of finding
        # the bus leads to this one. The harness connects to it by AT_SPI_BUS_ADDRESS; a program
        # gets no AT_SPI_BUS_ADDRESS (see Program).
        self._spawn("at-spi-bus-launcher", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])

        def address():
            reply = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--reply-timeout=5000",
                                    "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                                   capture_output=True, text=True).stdout.strip()
            return reply
        self.a11y_bus = self._wait_for("at-spi-bus-launcher", address)
        subprocess.run(["xprop", "-root", "-f", "AT_SPI_BUS", "8s", "-set", "AT_SPI_BUS", self.a11y_bus], check=True,
                       timeout=30)
        os.environ["AT_SPI_BUS_ADDRESS"] = self.a11y_bus

        # The sound server, with neither the session bus nor the display. ALSA clients (the
        # program's mixer) reach it through the pulse plugin of the test's home.
        pulse = self._path("pulse")
        os.makedirs(pulse, mode=0o700)
        self.sound_server = "unix:" + os.path.join(pulse, "native")
        pulse_env = {k: v for k, v in os.environ.items() if k not in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY")}
        pulse_env.update({"HOME": pulse, "XDG_RUNTIME_DIR": pulse})
        self._spawn("pulseaudio", ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                   "--system=false", "-n",
                                   "--load=module-native-protocol-unix socket=%s auth-anonymous=1"
                                   % os.path.join(pulse, "native"),
                                   "--load=module-null-sink sink_name=%s" % SINK], env=pulse_env)
        self._wait_for("pulseaudio", lambda: subprocess.run(
            ["pactl", "-s", self.sound_server, "info"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            timeout=10).returncode == 0)
        os.environ["PULSE_SERVER"] = self.sound_server
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type pulse }\nctl.!default { type pulse }\n")
        say("the test's own display %s, session bus %s, accessibility bus %s, sound server %s" % (
            self.display, os.environ["DBUS_SESSION_BUS_ADDRESS"], self.a11y_bus, self.sound_server))

    def close(self):
        """Ends the services, the last started first, by their pids."""
        while self.processes:
            _, process = self.processes.pop()
            end_process(process, 10)
        shutil.rmtree(self.dir, ignore_errors=True)


_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _end_with_parent():
    """In a service's process before it starts: SIGTERM when the test process ends, even killed."""
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def _x11():
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XGetSelectionOwner.restype = ctypes.c_ulong
    x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XGetImage.restype = ctypes.c_void_p
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetPixel.restype = ctypes.c_ulong
    x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x11


def _x11_selection_owned(display_name, selection):
    x11 = _x11()
    display = x11.XOpenDisplay(display_name.encode())
    if not display:
        return False
    try:
        return x11.XGetSelectionOwner(display, x11.XInternAtom(display, selection.encode(), 0)) != 0
    finally:
        x11.XCloseDisplay(display)


SINK = "solvane_own"
_SESSION = _Session()
TEST_DISPLAY = _SESSION.display
TEST_A11Y_BUS = _SESSION.a11y_bus
# The test's own sound server; what its programs play is heard on the monitor of its sink.
SOUND_SERVER = _SESSION.sound_server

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
    """The built program on the test's display, with a program folder of its own."""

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
        # the same bus on the test's display's root window and on its session bus.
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
        if self.process.returncode != 0:
            self.log.flush()
            tail = self.said().splitlines()[-15:]
            say("the program ended with %d; its last lines:\n%s" % (self.process.returncode, "\n".join(tail)))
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
    frame)."""
    env = display_env()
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
    x11 = _x11()
    display = x11.XOpenDisplay(TEST_DISPLAY.encode())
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
    went to, one a move. A key that reaches the window before it has the focus moves nothing and
    is typed again."""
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
    return dict(os.environ, DISPLAY=TEST_DISPLAY)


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


def support_address(build_dir):
    """The support address the program was built with (empty: none)."""
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as cache:
        for entry in cache:
            if entry.startswith("SOLVANE_SUPPORT_ADDRESS:"):
                return entry.split("=", 1)[1].strip()
    return ""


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
        end_process(self.mock, 5)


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
            end_process(p, 5)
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
