"""The preferences as a screen reader user sets them: SET by its press action, the daily wake-up
time typed into the Wake Up Alarm tab, OK; the face, "sv.ini" and the resume timer follow; then the
weekly schedule and back."""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
import pyatspi  # noqa: E402

SET = "Sets alarms, reminders, preferences"


def open_preferences(program):
    program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, SET))
    return program.find(pyatspi.ROLE_DIALOG, "Solvane Setup")


def type_into(program, name, text):
    field = program.find(pyatspi.ROLE_TEXT, name)
    editable = field.queryEditableText()
    editable.setTextContents(text)


def armed_wake_up_timers(pid):
    """Seconds left on each wake-up timer (a CLOCK_REALTIME_ALARM timerfd) held by the process or
    by its wake-up helper."""
    pids = [pid]
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            pids += [int(c) for c in f.read().split()]
    except OSError:
        pass
    left = []
    for p in pids:
        fd_dir = "/proc/%d/fd" % p
        for fd in os.listdir(fd_dir):
            try:
                if os.readlink(os.path.join(fd_dir, fd)) != "anon_inode:[timerfd]":
                    continue
                with open("/proc/%d/fdinfo/%s" % (p, fd)) as f:
                    info = dict(line.split(":", 1) for line in f.read().splitlines() if ":" in line)
            except OSError:
                continue
            if info.get("clockid", "").strip() != "8":  # CLOCK_REALTIME_ALARM
                continue
            seconds = info.get("it_value", "").strip().strip("()").split(",")[0]
            if seconds.strip().isdigit() and int(seconds) > 0:
                left.append(int(seconds))
    return left


def seconds_until(hour, minute):
    now = datetime.datetime.now()
    due = now.replace(hour=hour, minute=minute, second=0, microsecond=0)
    if due <= now:
        due += datetime.timedelta(days=1)
    return (due - now).total_seconds()


def read(program, name):
    with open(os.path.join(program.folder, name), "rb") as f:
        return f.read()


def can_arm_wake_up_timers(build_dir):
    """Root holds CAP_WAKE_ALARM itself; anyone else needs the capability on the helper."""
    if os.geteuid() == 0:
        return True
    helper = os.path.join(build_dir, "app", "solvane-wake-helper")
    try:
        return "cap_wake_alarm" in subprocess.run(["getcap", helper], capture_output=True, text=True).stdout
    except OSError:
        return False


def test_a_daily_time_set_in_the_dialog_reaches_the_face_the_file_and_the_resume_timer(build_dir):
    # A clock chip that can wake the computer, as on a real machine.
    rtc = tempfile.mkdtemp(prefix="solvane-rtc-")
    os.makedirs(os.path.join(rtc, "rtc0"))
    open(os.path.join(rtc, "rtc0", "wakealarm"), "w").close()
    program = harness.Program(build_dir, extra_env={"SOLVANE_RTC_ROOT": rtc})
    try:
        program.finish_first_run()
        program.find(pyatspi.ROLE_PUSH_BUTTON, "Wake-up time 7:00 AM")
        record_before = read(program, "sv.ini")

        open_preferences(program)
        type_into(program, "Wake up hour", "6")
        type_into(program, "Wake up minutes", "45")
        program.choose("AM")
        program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, "OK"))

        program.find(pyatspi.ROLE_PUSH_BUTTON, "Wake-up time 6:45 AM")
        assert harness.wait_until(lambda: read(program, "sv.ini") != record_before), "sv.ini was not saved"
        # The resume timer is armed two minutes before the new time.
        if not can_arm_wake_up_timers(build_dir):
            raise harness.SkipTest("the wake-up helper has no cap_wake_alarm here (run as root, or setcap it)")
        # The time left is read against the clock of the same moment, so a slow poll cannot miss it.
        armed = harness.wait_until(
            lambda: [t for t in armed_wake_up_timers(program.process.pid) if abs(t - seconds_until(6, 43)) < 10])
        assert armed, "no wake-up timer armed for 6:43 (%s s ahead); armed: %s" % (
            seconds_until(6, 43), armed_wake_up_timers(program.process.pid))

        # Weekly, then nightly again: the face follows each commit.
        open_preferences(program)
        program.choose("Or ring according to weekly schedule:")
        program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, "OK"))
        assert harness.wait_until(
            lambda: not program.find_all(pyatspi.ROLE_PUSH_BUTTON, "Wake-up time 6:45 AM")), \
            "the weekly schedule did not change the wake-up time"
        open_preferences(program)
        program.choose("Adjust wake up time each night")
        program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, "OK"))
        program.find(pyatspi.ROLE_PUSH_BUTTON, "Wake-up time 6:45 AM")
        assert program.stop() == 0
    finally:
        program.close()
        shutil.rmtree(rtc, ignore_errors=True)


if __name__ == "__main__":
    harness.run([test_a_daily_time_set_in_the_dialog_reaches_the_face_the_file_and_the_resume_timer])
