"""A resume from standby while the first run's wizard is up, in the running program: logind on
a bus of the test's own says the system is back and the program's wall clock has moved on as
after a night's sleep. The system is declared in use, and the main window stays away until the
wizard is finished."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
import pyatspi  # noqa: E402


def main_window_shown(program):
    return any((w[3], w[4]) == harness.WINDOW_SIZE for w in harness.windows_of(program, "Solvane"))


def resumed(logind):
    """logind's PrepareForSleep(false): the system is back from a suspend."""
    subprocess.run(["gdbus", "call", "--address", logind.address, "--dest", "org.freedesktop.login1",
                    "--object-path", "/org/freedesktop/login1", "--method", "org.freedesktop.DBus.Mock.EmitSignal",
                    "org.freedesktop.login1.Manager", "PrepareForSleep", "b", "[<false>]"],
                   check=True, capture_output=True, timeout=10)


def test_a_resume_during_the_wizard_declares_the_system_in_use_and_leaves_the_wizard_in_front(build_dir):
    logind = harness.LogindBus()
    clock = harness.ClockOffset()
    env = dict(clock.env, SOLVANE_SYSTEM_BUS_ADDRESS=logind.address)
    program = harness.Program(build_dir, extra_env=env)
    try:
        program.find_app(timeout=30)
        program.find(pyatspi.ROLE_DIALOG, harness.WIZARD_TITLE, timeout=20)
        # Each resume looks at the clock; the first one seen sets the time the next gap is
        # measured from. Sleep, resume, until one of them sees the gap and declares the system
        # in use.
        in_use = False
        for _ in range(5):
            clock.move(185)
            resumed(logind)
            if harness.wait_until(lambda: "Inhibit" in logind.calls(), 5, 0.1):
                in_use = True
                break
        assert in_use, "the system was never declared in use after the resume: %s" % logind.calls()
        assert not harness.wait_until(lambda: main_window_shown(program), 5, 0.2), \
            "the main window came up over the wizard"
        program.find(pyatspi.ROLE_DIALOG, harness.WIZARD_TITLE, timeout=5)
    finally:
        program.close()
        clock.close()
        logind.close()


if __name__ == "__main__":
    harness.run([test_a_resume_during_the_wizard_declares_the_system_in_use_and_leaves_the_wizard_in_front])
