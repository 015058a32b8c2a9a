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
                for i in range(node.childCount):
                    walk(node.getChildAtIndex(i), depth + 1)
            except Exception:
                return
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
