"""The wizard's standby test in the running program: logind on a bus of the test's own takes
the suspend, the program's wall clock moves three minutes on as a night's sleep does, and the
wizard shows that standby works. The main window stays away until the wizard is finished."""
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
import pyatspi  # noqa: E402


def main_window_shown(program):
    return any((w[3], w[4]) == harness.WINDOW_SIZE for w in harness.windows_of(program, "Solvane"))


def notice_ok(program):
    """The OK of the wizard's notice (titled "Solvane" like the main window, but a box)."""
    for i in range(program.app.childCount):
        w = program.app.getChildAtIndex(i)
        if w is not None and w.name == "Solvane" and w.getRole() != pyatspi.ROLE_FILLER:
            ok = pyatspi.findDescendant(w, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "OK")
            if ok is not None:
                return ok
    return None


def test_a_successful_standby_test_shows_the_main_window_only_when_the_wizard_finishes(build_dir):
    rtc = tempfile.mkdtemp(prefix="solvane-rtc-")
    os.makedirs(os.path.join(rtc, "rtc0"))
    open(os.path.join(rtc, "rtc0", "wakealarm"), "w").close()
    logind = harness.LogindBus()
    clock = harness.ClockOffset()
    env = dict(clock.env, SOLVANE_SYSTEM_BUS_ADDRESS=logind.address, SOLVANE_RTC_ROOT=rtc)
    program = harness.Program(build_dir, extra_env=env)
    try:
        harness.wizard_to_standby(program)
        program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, "Test Standby"))
        ok = harness.wait_until(lambda: notice_ok(program), 10, 0.2)
        assert ok is not None, "no notice before the test"
        program.press(ok)
        asked = re.compile(r"(^|\s)Suspend\b", re.M)
        assert harness.wait_until(lambda: asked.search(logind.calls()), 15), \
            "logind was not asked to suspend: %s" % logind.calls()
        # Three minutes of sleep, and the computer is back.
        clock.move(185)
        program.find(pyatspi.ROLE_PUSH_BUTTON, "Finish", timeout=15)
        assert any(label.name == "Congratulations!" and label.getState().contains(pyatspi.STATE_SHOWING)
                   for label in program.find_all(pyatspi.ROLE_LABEL)), "standby did not work"
        assert not any("Apparently" in (label.name or "") for label in program.find_all(pyatspi.ROLE_LABEL)), \
            "the standby was refused"
        assert not main_window_shown(program), "the main window came up over the wizard"
        program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, "Finish"))
        assert harness.wait_until(lambda: main_window_shown(program), 15), "no main window after Finish"
    finally:
        program.close()
        clock.close()
        logind.close()
        shutil.rmtree(rtc, ignore_errors=True)


if __name__ == "__main__":
    harness.run([test_a_successful_standby_test_shows_the_main_window_only_when_the_wizard_finishes])
