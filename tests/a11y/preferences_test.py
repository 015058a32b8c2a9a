"""The preferences as a screen reader user sets them: SET by its press action, the daily wake-up
time typed into the Wake Up Alarm tab, OK; the face, "sv.ini" and the resume timer follow; then the
weekly schedule and back. Every box and option of every tab toggled over the bus reaches the stored
files, its confirmation included; the commit tells which times it could not take and asks before it
saves; nothing hidden is announced; Tab goes down each tab and the focus shows."""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
import pyatspi  # noqa: E402
import stored_files as stored  # noqa: E402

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


def tab(program, caption):
    for node in program.find_all(pyatspi.ROLE_PAGE_TAB, caption):
        program.press(node)
        return
    raise AssertionError("no tab %r" % caption)


def toggled(program, role, name):
    node = harness.control(program, role, name)
    before = harness.checked(node)
    harness.toggle(node)
    return node, before


def test_every_box_and_option_toggled_over_the_bus_reaches_the_stored_files(build_dir):
    config = tempfile.mkdtemp(prefix="solvane-config-")
    program = harness.Program(build_dir, extra_env={"XDG_CONFIG_HOME": config})
    try:
        program.finish_first_run()
        folder = program.folder
        rec0 = stored.record(folder)
        line0 = stored.settings_line(folder)
        open_preferences(program)
        CHECK, RADIO = pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON

        # Wake Up Alarm: the enforcement writes at once; switching the alarm off asks, and No puts
        # it back; in the weekly grid a day switched off asks too.
        toggled(program, CHECK, "Force me to solve a mathematics problem to stop the alarm!")
        switch, _ = toggled(program, CHECK, "Wake Up Alarm On")
        harness.answer(program, "If you turn off the alarm, it won't sound!!!", "No")
        assert harness.wait_until(lambda: harness.checked(switch), 5), "No did not put the alarm switch back"
        program.press(harness.control(program, pyatspi.ROLE_PUSH_BUTTON, "Click here"))
        sunday, _ = toggled(program, CHECK, "Sun On")
        harness.answer(program, "it won't sound on this day", "Yes")
        monday, _ = toggled(program, CHECK, "Mon On")
        harness.answer(program, "it won't sound on this day", "No")
        assert harness.wait_until(lambda: harness.checked(monday), 5), "No did not put Monday back"
        assert not harness.checked(sunday)
        harness.toggle(harness.control(program, RADIO, "Tue PM"))
        harness.set_text(harness.control(program, pyatspi.ROLE_TEXT, "Wed minutes"), "75")
        harness.toggle(harness.control(program, pyatspi.ROLE_LIST_ITEM, "Smooth - Airport"))
        wake_fade = toggled(program, CHECK, "Fade-in")[1]

        tab(program, "Newspapers")
        toggled(program, CHECK, "Each time the wake up alarm fires, load these newspapers")
        harness.toggle(harness.control(program, pyatspi.ROLE_LIST_ITEM, "Chicago Tribune"))
        program.press(harness.control(program, pyatspi.ROLE_PUSH_BUTTON, "Add"))

        tab(program, "Preferences")
        visible = toggled(program, CHECK, "Make Alarm Clock visible when it rings")[1]
        click = toggled(program, CHECK, 'Play a "click" sound when clicking on buttons')[1]
        closes = toggled(program, CHECK, "Make the ' X ' button close Solvane instead of just minimizing it to the "
                                         "system tray")[1]
        toggled(program, CHECK, "Play music with this program instead:")
        harness.set_text(harness.control(program, pyatspi.ROLE_TEXT, "Play music with this program instead:"),
                         "/usr/bin/true")
        toggled(program, CHECK, "Auto-snooze after:")
        harness.toggle(harness.control(program, RADIO, "Run Solvane"))
        harness.toggle(harness.control(program, RADIO, "Launch special dialer"))

        tab(program, "Sleep To Music")
        sleeps = toggled(program, CHECK, 'Use the "play" button as a sleep to music mode, fading out after')[1]
        standby = toggled(program, CHECK, "Put the computer in stand-by after fading out the music and until the "
                                          "wake up alarm fires.")[1]
        sleep_fade = toggled(program, CHECK, "Fade-in")[1]

        program.press(harness.control(program, pyatspi.ROLE_PUSH_BUTTON, "OK"))
        said = harness.answer(program, "Hours or minutes exceed normal values", "OK")
        assert "Wed 7:75 was not taken: it stays 7:00 AM." in said, said

        def flag(offset, index=0):
            return stored.record(folder).flag(offset, index)
        expected = [
            ("ForceEq", lambda: flag(stored.FORCE_EQ), 1),
            ("AlarmOn kept by No", lambda: flag(stored.ALARM_ON), 1),
            ("Sunday off by Yes", lambda: flag(stored.WEEKDAY_ENABLED, 1), 0),
            ("Monday kept by No", lambda: flag(stored.WEEKDAY_ENABLED, 2) != 0, True),
            ("Tuesday PM", lambda: stored.record(folder).time(stored.WEEKLY_TIMES, 3), datetime.time(19, 0)),
            ("Wednesday kept", lambda: stored.record(folder).time(stored.WEEKLY_TIMES, 4),
             rec0.time(stored.WEEKLY_TIMES, 4)),
            ("the sound row", lambda: (stored.record(folder).text(stored.SOUND_KIND, 80, 1),
                                       "Smooth - Airport" in stored.record(folder).text(stored.PRESET_FILE, 200, 1)),
             ("Preset", True)),
            ("wake-up fade-in", lambda: flag(stored.FADE_IN_ON, 1) != 0, not wake_fade),
            ("sleep fade-in", lambda: flag(stored.FADE_IN_ON, 4) != 0, not sleep_fade),
            ("visible when ringing", lambda: flag(stored.A_MAKE_VISIBLE) != 0, not visible),
            ("outside player", lambda: (flag(stored.EXTERNAL_PLAY_ON),
                                        stored.record(folder).text(stored.EXTERNAL_PROGRAM, 200)), (1, "/usr/bin/true")),
            ("auto-snooze", lambda: (flag(stored.AUTO_SNOOZE_ON), flag(stored.AUTO_SNOOZE_SECONDS) >= 10), (1, True)),
            ("sleep to music", lambda: flag(stored.SLEEP_PLAY_BUTTON) != 0, not sleeps),
            ("standby after the music", lambda: flag(stored.SLEEP_STANDBY) != 0, not standby),
            ("newspapers", lambda: stored.settings_line(folder).get("DoCon"), "1"),
            ("click sound", lambda: stored.settings_line(folder).get("ClickSound") in ("1", "-1", "True"), not click),
            ("close button", lambda: stored.settings_line(folder).get("Xferme") in ("1", "-1", "True"), not closes),
            ("start at login", lambda: stored.settings_line(folder).get("OnStartup"), "1"),
            ("special dialer", lambda: stored.settings_line(folder).get("ChoixConnexion"), "2"),
            ("weekly mode", lambda: stored.settings_line(folder).get("vRingMode"), "1"),
            ("newspaper list", lambda: "Chicago Tribune @ " in (stored.read_bytes(folder, "selpap.txt") or b"").decode(
                "cp1252"), True),
        ]
        harness.wait_until(lambda: all(read() == want for _, read, want in expected), 10)
        wrong = ["%s: %r, not %r" % (what, read(), want) for what, read, want in expected if read() != want]
        assert not wrong, "stored wrongly: " + "; ".join(wrong) + " (before: %s)" % line0
        entry = os.path.join(config, "autostart", "solvane.desktop")
        assert os.path.exists(entry), "no start-at-login entry"
        with open(entry) as f:
            assert "-startup" in f.read()
        assert program.stop() == 0
    finally:
        program.close()
        shutil.rmtree(config, ignore_errors=True)


def test_the_activate_question_comes_before_the_save(build_dir):
    program = harness.Program(build_dir)
    try:
        program.finish_first_run()
        assert stored.record(program.folder).flag(stored.ALARM_ON) == 1
        open_preferences(program)
        switch = harness.control(program, pyatspi.ROLE_CHECK_BOX, "Wake Up Alarm On")
        harness.toggle(switch)
        # Its own question (the toggle test above holds it to that): Yes, off.
        try:
            harness.answer(program, "If you turn off the alarm, it won't sound!!!", "Yes")
        except AssertionError:
            pass
        assert not harness.checked(switch)
        harness.control(program, pyatspi.ROLE_TEXT, "Wake up minutes").queryComponent().grabFocus()
        program.press(harness.control(program, pyatspi.ROLE_PUSH_BUTTON, "OK"))
        harness.box_saying(program, "Do you want to activate it?")
        assert stored.record(program.folder).flag(stored.ALARM_ON) == 1, "AlarmOn=0 was saved before the answer"
        harness.answer(program, "Do you want to activate it?", "No")
        assert harness.wait_until(lambda: stored.record(program.folder).flag(stored.ALARM_ON) == 0, 10), \
            "the answer No was not saved"
        assert program.stop() == 0
    finally:
        program.close()


def test_nothing_hidden_is_announced_and_no_label_names_a_missing_button(build_dir):
    program = harness.Program(build_dir)
    try:
        program.finish_first_run()
        open_preferences(program)
        tabs = [n.name for n in program.find_all(pyatspi.ROLE_PAGE_TAB) if harness.showing(n)]
        assert tabs == ["Wake Up Alarm", "Newspapers", "Reminders", "Preferences", "Sleep To Music"], tabs

        def shown_labels():
            return [harness.label_text(n) for n in program.find_all(pyatspi.ROLE_LABEL) if harness.showing(n)]

        def chooser_shown():
            return any(harness.showing(n) for name in ("Select File", "Select Folder", "Select Radio")
                       for n in program.find_all(pyatspi.ROLE_PUSH_BUTTON, name))
        # A new user's wake-up sound is a preset: nothing to select, and nothing says to.
        assert not chooser_shown()
        assert not {"Click button to select one", "Currently selected:"} & set(shown_labels()), shown_labels()
        harness.toggle(harness.control(program, pyatspi.ROLE_LIST_ITEM, "Play a single MP3 or WAV, WMA, etc"))
        assert harness.wait_until(chooser_shown, 5), "no Select File for a single file"
        assert "Currently selected:" in shown_labels(), "what the single file is does not show"
    finally:
        program.close()


def test_tab_goes_down_each_tab_and_the_focus_shows(build_dir):
    program = harness.Program(build_dir)
    try:
        program.finish_first_run()
        dialog = open_preferences(program)
        tab(program, "Newspapers")
        harness.control(program, pyatspi.ROLE_PAGE_TAB_LIST, "Newspapers").queryComponent().grabFocus()

        reached = harness.tab_walk(program, dialog, lambda names: len(names) == 9)
        assert reached == ["Each time the wake up alarm fires, load these newspapers", "United States",
                           "2. Select a newspaper link", "Add", "Remove", "Preview", "3. Your final list is...",
                           "Enter a web site address manually", "OK"], reached

        # The sound list shows no focus of its own: a ring shows around it once Tab reaches it.
        tab(program, "Wake Up Alarm")
        sound = harness.control(program, pyatspi.ROLE_LIST, "Sound")
        x, y, w, h = harness.extents(sound)
        before = harness.screen_pixels(x - 4, y - 4, w + 8, 3)
        harness.control(program, pyatspi.ROLE_PUSH_BUTTON, "Try it... character string").queryComponent().grabFocus()
        harness.press_keys(program, dialog, "Tab")
        assert harness.wait_until(lambda: sound.getState().contains(pyatspi.STATE_FOCUSED), 5), \
            "Tab did not reach the sound list"
        changed = harness.wait_until(
            lambda: sum(a != b for a, b in zip(before[2], harness.screen_pixels(x - 4, y - 4, w + 8, 3)[2])) > w // 2,
            5)
        assert changed, "no mark around the focused sound list"
    finally:
        program.close()


if __name__ == "__main__":
    harness.run([test_a_daily_time_set_in_the_dialog_reaches_the_face_the_file_and_the_resume_timer,
                 test_every_box_and_option_toggled_over_the_bus_reaches_the_stored_files,
                 test_the_activate_question_comes_before_the_save,
                 test_nothing_hidden_is_announced_and_no_label_names_a_missing_button,
                 test_tab_goes_down_each_tab_and_the_focus_shows])
