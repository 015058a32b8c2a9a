"""Nothing the program opens keeps a person from Stop. For every window the program can open, a
program of its own rings its wake-up alarm with that window open; Stop is then clicked with the
real pointer, as a person does, and must stop the alarm at once; rung again, it must stop as well
when pressed by its accessible action, as a screen reader does.

Each round's programs are started together, a little before their wake-up minute by their own
clock (SOLVANE_CLOCK_OFFSET_FILE)."""
import datetime
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
import pyatspi  # noqa: E402

# What the message line says when the sound starts (a new user is told about the space bar).
RINGING = ('solvane.scroller: music Playing "', "solvane.scroller: music Press Spacebar To Snooze")
STOPPED = "The alarm has been stopped"
SET = "Sets alarms, reminders, preferences"


def press_button(program, name, window=None):
    """Presses a button by its action; with window (a title), the one of that window."""
    if window is None:
        program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, name))
        return
    top = harness.top_level(program, window)
    button = harness.wait_until(lambda: pyatspi.findDescendant(
        top, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == name), 10, 0.2)
    assert button is not None, "no button %r in %r" % (name, window)
    program.press(button)


def preferences(program):
    press_button(program, SET)
    return harness.top_level(program, "Solvane Setup")


def show_tab(program, name):
    program.press(program.find(pyatspi.ROLE_PAGE_TAB, name))


def choose_sound_row(program, text):
    """Clicks a row of the sound list, as the user chooses a kind of sound."""
    setup = harness.windows_of(program, "Solvane Setup")
    harness.click(program.find(pyatspi.ROLE_LIST_ITEM, text), setup[0][0] if setup else None)


def type_into(program, name, text):
    program.find(pyatspi.ROLE_TEXT, name).queryEditableText().setTextContents(text)


def set_wake_up_in_preferences(program, wake):
    preferences(program)
    type_into(program, "Wake up hour", str(wake.hour % 12 or 12))
    type_into(program, "Wake up minutes", "%02d" % wake.minute)
    program.choose("PM" if wake.hour >= 12 else "AM")
    press_button(program, "OK", window="Solvane Setup")
    program.find(pyatspi.ROLE_PUSH_BUTTON, "Wake-up time %d:%02d %s" % (
        wake.hour % 12 or 12, wake.minute, "PM" if wake.hour >= 12 else "AM"), timeout=10)


# Each window: how it is opened over the accessibility bus (with a click where a person must
# click), and the title it shows.

def nothing_else(program, wake):
    return None


def the_preferences(program, wake):
    preferences(program)
    return "Solvane Setup"


def the_sound_file_chooser(program, wake):
    preferences(program)
    choose_sound_row(program, "Play a single MP3 or WAV, WMA, etc")
    press_button(program, "Select File")
    return "Please Select File"


def the_folder_chooser(program, wake):
    preferences(program)
    choose_sound_row(program, "Playlist: Specify folder and play its files randomly")
    press_button(program, "Select Folder")
    return "Select a folder"


def the_browser_chooser(program, wake):
    preferences(program)
    show_tab(program, "Preferences")
    press_button(program, "Change the browser")
    return "Please Select File"


def the_radio_selector(program, wake):
    preferences(program)
    choose_sound_row(program, "Start Internet Radio Station")
    press_button(program, "Select Radio")
    return "Radio Selector"


def the_web_address_box(program, wake):
    preferences(program)
    show_tab(program, "Newspapers")
    press_button(program, "Enter a web site address manually")
    return "Solvane"


def the_trial_question(program, wake):
    preferences(program)
    press_button(program, "Try it... mathematics problem")
    return "Wake up enforcement question:"


def a_message_of_the_preferences(program, wake):
    preferences(program)
    type_into(program, "Wake up hour", "25")
    press_button(program, "OK", window="Solvane Setup")
    return "Solvane"


def the_set_a_reminder_window(program, wake):
    preferences(program)
    show_tab(program, "Reminders")
    press_button(program, "Add New")
    return "Set a reminder"


def the_quick_reference(program, wake):
    press_button(program, "Help")
    return "Quick reference"


def the_alarm_report_question(program, wake):
    the_quick_reference(program, wake)
    press_button(program, "Alarm didn't ring when expected? Report it for free help")
    return "Solvane"


def the_sleep_mode_checklist(program, wake):
    the_quick_reference(program, wake)
    press_button(program, "View the Sleep Mode Checklist")
    return "Solvane Checklist"


def a_message_of_the_main_window(program, wake):
    # The alarm is less than four minutes ahead: the standby is refused with a message.
    press_button(program, "Use this if you want to put computer in stand-by when you go to sleep")
    return "Solvane"


def the_countdown_box(program, wake):
    press_button(program, "This is a countdown timer... To setup wake up alarms, use the setup button below.")
    return "Set Countdown Timer"


def the_reminder_window(program, wake):
    return "Reminder Display"  # a silent reminder is due at the start


def the_screen_lock_warning(program, wake):
    return "Solvane Alert"  # the desktop's locker runs and locks


def the_wizards_notice(program, wake):
    """A first start: the dial-up warning's "Internet Settings" finds no settings program and
    says so in a notice, which stays open while the wizard is finished."""
    def step(question):
        # The next step is on show (a press takes effect a moment later).
        assert harness.wait_until(lambda: any(
            (label.name or "").startswith(question) for label in program.find_all(pyatspi.ROLE_LABEL)), 10), question

    program.find(pyatspi.ROLE_DIALOG, harness.WIZARD_TITLE, timeout=20)
    for answer, question in (("Yes, let's setup my Internet connection preferences", "What kind of Internet"),
                             ("A standard modem-based dial-up connection", "Is your dial-up"),
                             ("Yes", "Please select your Internet Service Provider")):
        program.choose(answer)
        press_button(program, "Next")
        step(question)
    press_button(program, "Next")  # the provider list left at the default connection
    step("IMPORTANT: For Solvane to be able to auto-connect")
    press_button(program, "Internet Settings")
    assert harness.wait_until(lambda: shown(program, "Solvane"), 10), "no notice"
    press_button(program, "Next")
    program.choose("No, I leave my computer fully 'ON' at night anyway")
    press_button(program, "Next")
    press_button(program, "Finish")
    program.find(pyatspi.ROLE_PUSH_BUTTON, "Stop", timeout=15)
    set_wake_up_in_preferences(program, wake)
    return "Solvane"


WINDOWS = [nothing_else, the_preferences, the_sound_file_chooser, the_folder_chooser, the_browser_chooser,
           the_radio_selector, the_web_address_box, the_trial_question, a_message_of_the_preferences,
           the_set_a_reminder_window, the_quick_reference, the_alarm_report_question, the_sleep_mode_checklist,
           a_message_of_the_main_window, the_countdown_box, the_reminder_window, the_screen_lock_warning,
           the_wizards_notice]


def shown(program, title):
    """A window of the program with this title is open; the main window (a plain window, also
    titled "Solvane") does not count."""
    for i in range(program.app.childCount):
        w = program.app.getChildAtIndex(i)
        try:
            if w is None or w.name != title or (title == "Solvane" and w.getRole() == pyatspi.ROLE_FILLER):
                continue
            if w.getState().contains(pyatspi.STATE_SHOWING):
                return True
        except Exception:
            continue
    return False


class Run:
    """One program for one window."""

    def __init__(self, build_dir, template, window, wake, clock):
        self.window = window
        self.bus = None
        env = dict(clock.env)
        if window is the_wizards_notice:
            self.home = None
        else:
            self.home = harness.copy_home(template)
            folder = os.path.join(self.home, "solvane")
            harness.set_daily_wake_up(folder, wake)
            # Clear of the windows the program centres on the screen.
            harness.set_window_position(folder, 0, 0)
            harness.set_setting(folder, "FirstTimer", "20")
            if window is not the_screen_lock_warning:
                harness.set_setting(folder, "vDontShow", "True")
            if window is the_reminder_window:
                due = wake - datetime.timedelta(minutes=2)
                line = ("#M %s #D %s %d:%02d:00 %s #L stretch #H %d #S %02d #S %d #T silent #O 0 #Y %d #X  #F \r\n" % (
                    due.strftime("%B"), due.strftime("%Y-%m-") + str(due.day), due.hour % 12 or 12, due.minute,
                    "PM" if due.hour >= 12 else "AM", due.hour % 12 or 12, due.minute,
                    0 if due.hour >= 12 else 1, due.year))
                with open(os.path.join(folder, "reminders.txt"), "wb") as f:
                    f.write(line.encode("cp1252"))
        if window is the_screen_lock_warning:
            # A desktop whose screen saver runs and locks (the lock setting's default is on).
            self.bus = harness.BusService("org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver")
            env.update({"XDG_CURRENT_DESKTOP": "GNOME", "GSETTINGS_BACKEND": "memory"})
        self.program = harness.Program(build_dir, data_home=self.home, extra_env=env)
        self.title = None
        self.mark = 0

    def open(self, wake):
        self.program.find_app(timeout=30)
        if self.home:
            self.program.find(pyatspi.ROLE_PUSH_BUTTON, "Stop", timeout=20)
        self.title = self.window(self.program, wake)
        if self.title:
            assert harness.wait_until(lambda: shown(self.program, self.title), 10), \
                "%s: the window %r did not open" % (self.window.__name__, self.title)
        self.mark = len(self.program.said())

    def rang(self):
        said = self.program.said()[self.mark:]
        return any(text in said for text in RINGING)

    def stopped(self, timeout):
        return harness.wait_until(lambda: STOPPED in self.program.said()[self.mark:], timeout, 0.1)

    def close(self):
        self.program.close()
        if self.bus:
            self.bus.close()
        if self.home:
            shutil.rmtree(self.home, ignore_errors=True)


def stop_by_pointer(run):
    stop = run.program.find(pyatspi.ROLE_PUSH_BUTTON, "Stop")
    wid = harness.main_window(run.program)[0]
    # A window of another program of the round may be mapped over it between the raise and the
    # click: a few tries.
    for _ in range(3):
        harness.click(stop, wid)
        if run.stopped(3):
            return True
    return False


def stop_by_action(run):
    run.program.press(run.program.find(pyatspi.ROLE_PUSH_BUTTON, "Stop"))
    return run.stopped(5)


# Programs ringing at once; each holds a few of the 64 clients the test's sound server takes.
AT_ONCE = 6


def test_with_any_window_open_stop_stops_the_alarm_clicked_or_pressed(build_dir):
    """The wake-up alarm rings with the window open and Stop is clicked with the pointer; then
    Play rings the alarm again and Stop is pressed by its accessible action."""
    template = harness.first_run_home(build_dir)
    failures = []
    try:
        for first in range(0, len(WINDOWS), AT_ONCE):
            # Time to start the programs and open their windows before the minute.
            wake, offset = harness.ringing_in(40)
            clock = harness.ClockOffset(offset)
            runs = []
            try:
                runs = [Run(build_dir, template, window, wake, clock) for window in WINDOWS[first:first + AT_ONCE]]
                for run in runs:
                    run.open(wake)
                early = [r.window.__name__ for r in runs if r.rang()]
                assert not early, "rang before the windows were open: %s" % early
                harness.wait_until(lambda: all(r.rang() for r in runs), 70, 0.5)
                for run in runs:
                    failures += check_stop(run)
            finally:
                for run in runs:
                    run.close()
                clock.close()
    finally:
        shutil.rmtree(template, ignore_errors=True)
    assert not failures, "\n".join(failures)


def check_stop(run):
    name = run.window.__name__
    if not run.rang():
        return ["%s: the alarm did not ring: %s" % (name, run.program.said()[-600:])]
    failures = []
    if run.title and not shown(run.program, run.title):
        failures.append("%s: the window closed before Stop" % name)
    if not stop_by_pointer(run):
        failures.append("%s: Stop clicked with the pointer did not stop the alarm" % name)
        if not stop_by_action(run):
            return failures + ["%s: nor did Stop pressed by its action" % name]
    run.mark = len(run.program.said())
    run.program.press(run.program.find(pyatspi.ROLE_PUSH_BUTTON, "Play Alarm"))
    if not harness.wait_until(run.rang, 10, 0.2):
        return failures + ["%s: Play did not ring the alarm again" % name]
    if not stop_by_action(run):
        failures.append("%s: Stop pressed by its action did not stop the alarm" % name)
    return failures


if __name__ == "__main__":
    harness.run([test_with_any_window_open_stop_stops_the_alarm_clicked_or_pressed])
