"""A reminder set by its sentence in the running program: Alt+N opens the Set-a-reminder window,
a sentence without a time makes OK ask for one, the sentence typed and OK store it in
"reminders.txt", and at its minute the reminder window shows and its sound is heard on the sink of
the test's own sound server. Enter in the sentence box saves as OK does; every field set over the
bus is stored, and the Reminders tab deletes the row a screen reader selected."""
import array
import math
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
import pyatspi  # noqa: E402


class Monitor:
    """What the sink of the test's own sound server plays, read from its monitor."""

    RATE = 8000

    def __init__(self):
        self.process = subprocess.Popen(
            ["parec", "--server=" + harness.SOUND_SERVER, "-d", harness.SINK + ".monitor", "--raw",
             "--format=s16le", "--rate=%d" % self.RATE, "--channels=1", "--latency-msec=50"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.data = bytearray()
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            chunk = self.process.stdout.read(1600)
            if not chunk:
                return
            with self.lock:
                self.data += chunk

    def loudest_since(self, offset, window=800):
        """The largest RMS of a 0.1-second window of what came after byte offset."""
        with self.lock:
            data = bytes(self.data[offset:])
        best = 0.0
        usable = len(data) - len(data) % 2
        samples = array.array("h", data[:usable])
        for start in range(0, max(0, len(samples) - window), window):
            part = samples[start:start + window]
            best = max(best, math.sqrt(sum(s * s for s in part) / len(part)))
        return best

    def size(self):
        with self.lock:
            return len(self.data)

    def stop(self):
        # A sound client is ended gently so it leaves nothing behind in the server.
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.terminate()
            self.process.wait(10)


def main_window_id(program):
    env = harness.display_env()

    def search():
        # Both conditions (--all): xdotool otherwise takes any window of the program, whatever
        # its title.
        out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(program.process.pid),
                              "--name", "^Solvane$"], env=env, capture_output=True, text=True).stdout.split()
        return out[0] if out else None
    wid = harness.wait_until(search, step=0.2)
    if not wid:
        raise AssertionError("the main window is not on the display")
    return wid, env


def press_keys(program, keys):
    wid, env = main_window_id(program)
    harness.say("typing %s on the main window %s" % (keys, wid))
    # One xdotool run focuses and types, so the focus has little time to move in between.
    try:
        subprocess.run(["xdotool", "windowfocus", "--sync", wid, "key", "--clearmodifiers", keys], env=env,
                       check=True, timeout=15)
    except subprocess.TimeoutExpired:
        harness.say("the main window did not take the focus")


def reminders_file(program):
    path = os.path.join(program.folder, "reminders.txt")
    if not os.path.exists(path):
        return ""
    with open(path, "rb") as f:
        return f.read().decode("utf-8", "replace")


def test_a_sentence_typed_after_alt_n_is_stored_and_rings_at_its_minute(build_dir):
    monitor = Monitor()
    program = harness.Program(build_dir)
    try:
        program.finish_first_run()
        # Keys typed before the window has the focus are lost: they are typed again until the
        # window opens (a second Alt+N shows the same window).
        box = None
        end = time.monotonic() + harness.DEADLINE
        while box is None and time.monotonic() < end:
            press_keys(program, "alt+n")
            box = harness.wait_until(lambda: (program.find_all(
                pyatspi.ROLE_TEXT, "Type reminder in natural language here:") or [None])[0], 10.0, 0.2)
        assert box is not None, "Alt+N opened no Set-a-reminder window"
        # The caption and the text told back share the name; the text told back is the description.
        def told_back():
            return " ".join(l.description or "" for l in program.find_all(pyatspi.ROLE_LABEL, "I understand:"))

        # A sentence that gives no time is told back so, and OK asks for the time in the window:
        # nothing is stored, and the window stays with what was typed.
        box.queryEditableText().setTextContents("Call mom")
        said = harness.wait_until(lambda: "(no time understood)" in told_back() and told_back())
        assert said, "the window told back %r" % told_back()
        program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, "OK"))
        def asked():
            return " ".join(l.description or "" for l in program.find_all(pyatspi.ROLE_LABEL, "Notice"))
        assert harness.wait_until(lambda: "At what time?" in asked()), "OK did not ask: %r" % asked()
        # The window is laid out again around its notice: it is read once that settled.
        assert harness.wait_until(lambda: program.find_all(
            pyatspi.ROLE_TEXT, "Type reminder in natural language here:"), 10.0), \
            "the Set-a-reminder window closed"
        assert "Call mom" not in reminders_file(program), reminders_file(program)

        box.queryEditableText().setTextContents("Remind me in 1 minute to stretch")
        said = harness.wait_until(lambda: "1 minute" in told_back() and told_back())
        assert said and "regular alarm" in said, "the window told back %r" % told_back()
        program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, "OK"))
        stored = harness.wait_until(lambda: "stretch" in reminders_file(program) and reminders_file(program))
        assert stored, "reminders.txt holds no new reminder: %r" % reminders_file(program)
        line = [l for l in stored.splitlines() if "stretch" in l][0]
        assert "#L " in line and "#T regular" in line, line

        # Nothing rings before the minute; then the reminder window shows and its sound plays.
        heard_from = monitor.size()
        done = program.find(pyatspi.ROLE_PUSH_BUTTON, "Done", 150.0)
        message = program.find(pyatspi.ROLE_TEXT, "Reminder")
        assert "stretch" in message.queryText().getText(0, -1), message.queryText().getText(0, -1)
        loud = harness.wait_until(lambda: monitor.loudest_since(heard_from) > 300, step=0.25)
        assert loud, "the reminder's sound was not heard (loudest %.0f)" % monitor.loudest_since(heard_from)

        # Done deletes the one-time reminder and the sound stops.
        program.press(done)
        gone = harness.wait_until(lambda: "stretch" not in reminders_file(program))
        assert gone, reminders_file(program)
        quiet_from = monitor.size() + Monitor.RATE  # a second's grace for what was on its way
        harness.wait_until(lambda: monitor.size() > quiet_from + 2 * Monitor.RATE, step=0.2)
        assert monitor.loudest_since(quiet_from) < 300, "still ringing after Done"
        assert program.stop() == 0
    finally:
        program.close()
        monitor.stop()


SENTENCE_BOX = "Type reminder in natural language here:"


def reminder_window(program):
    app = program.app
    window = harness.wait_until(lambda: next(
        (w for w in [app.getChildAtIndex(i) for i in range(app.childCount)]
         if w is not None and w.name == "Set a reminder" and harness.showing(w)), None), 10)
    if window is None:
        raise AssertionError("no Set-a-reminder window")
    return window


def open_by_alt_n(program):
    """Alt+N, again when the keys came before the window had the focus."""
    for _ in range(5):
        press_keys(program, "alt+n")
        if harness.wait_until(lambda: program.find_all(pyatspi.ROLE_TEXT, SENTENCE_BOX), 4.0, 0.2):
            return reminder_window(program)
    raise AssertionError("Alt+N opened no Set-a-reminder window")


def test_enter_in_the_sentence_box_saves_as_ok_does(build_dir):
    program = harness.Program(build_dir)
    try:
        program.finish_first_run()
        window = open_by_alt_n(program)
        harness.set_text(harness.control(program, pyatspi.ROLE_TEXT, SENTENCE_BOX),
                         "Remind me in 5 minutes to water the plants")
        harness.press_keys(program, window, "Return")
        stored = harness.wait_until(lambda: "water the plants" in reminders_file(program), 10.0)
        assert stored, "Enter stored nothing: %r" % reminders_file(program)
        assert harness.wait_until(lambda: not harness.showing(window), 5), "the window stayed open"
        assert program.stop() == 0
    finally:
        program.close()


def test_fields_set_over_the_bus_are_stored_and_the_tab_deletes_the_row_selected(build_dir):
    program = harness.Program(build_dir)
    try:
        window = add_new_from_the_reminders_tab(program)

        for name, text in (("Year:", "2031"), ("Time (hours):", "9"), ("Minutes", "30"), ("Message:", "Dentist")):
            harness.set_text(harness.find_in(window, pyatspi.ROLE_TEXT, name), text)
        # The month and day boxes take typed text: their text field is the one inside each box.
        boxes = [n for n in harness.descendants(window) if n.getRole() == pyatspi.ROLE_COMBO_BOX]
        fields = [harness.find_in(b, pyatspi.ROLE_TEXT) for b in boxes]
        fields = [f for f in fields if f is not None]
        assert len(fields) == 2, "the month and day boxes take no text"
        harness.set_text(fields[0], "June")
        harness.set_text(fields[1], "15")
        harness.toggle(harness.find_in(window, pyatspi.ROLE_RADIO_BUTTON, "PM"))
        program.press(harness.find_in(window, pyatspi.ROLE_PUSH_BUTTON, "OK"))
        stored = harness.wait_until(lambda: "Dentist" in reminders_file(program) and reminders_file(program), 10.0)
        assert stored, "reminders.txt holds no new reminder: %r" % reminders_file(program)
        line = [l for l in stored.splitlines() if "Dentist" in l][0]
        assert "#D 2031-06-15 9:30:00 PM" in line and "#H 9" in line and "#T regular" in line, line

        # The tab lists it; a screen reader selects its row (no click, no current row) and deletes it.
        row = harness.wait_until(lambda: next((n for n in program.find_all(pyatspi.ROLE_LIST_ITEM)
                                               if (n.name or "").startswith("Dentist (")), None), 10)
        assert row is not None, "the Reminders tab does not list the new reminder"
        harness.toggle(row)
        program.press(harness.control(program, pyatspi.ROLE_PUSH_BUTTON, "Delete"))
        assert harness.wait_until(lambda: "Dentist" not in reminders_file(program), 10.0), \
            "Delete did not delete the selected row: %r" % reminders_file(program)
        assert program.stop() == 0
    finally:
        program.close()


def add_new_from_the_reminders_tab(program):
    """The Set-a-reminder window, opened by the Reminders tab's Add New after a first run."""
    program.finish_first_run()
    program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, "Sets alarms, reminders, preferences"))
    program.find(pyatspi.ROLE_DIALOG, "Solvane Setup", timeout=10)
    for node in program.find_all(pyatspi.ROLE_PAGE_TAB, "Reminders"):
        program.press(node)
    program.press(harness.control(program, pyatspi.ROLE_PUSH_BUTTON, "Add New"))
    return reminder_window(program)


def test_reoccurring_chosen_over_the_bus_takes_the_first_repeat(build_dir):
    program = harness.Program(build_dir)
    try:
        window = add_new_from_the_reminders_tab(program)
        harness.toggle(harness.find_in(window, pyatspi.ROLE_RADIO_BUTTON, "Reoccurring:"))
        harness.set_text(harness.find_in(window, pyatspi.ROLE_TEXT, "Message:"), "Stretch")
        program.press(harness.find_in(window, pyatspi.ROLE_PUSH_BUTTON, "OK"))
        stored = harness.wait_until(lambda: "Stretch" in reminders_file(program) and reminders_file(program), 10.0)
        assert stored, "reminders.txt holds no new reminder: %r" % reminders_file(program)
        line = [l for l in stored.splitlines() if "Stretch" in l][0]
        assert "#O 1 " in line and "#X everyday " in line, line
        assert program.stop() == 0
    finally:
        program.close()


if __name__ == "__main__":
    harness.run([test_a_sentence_typed_after_alt_n_is_stored_and_rings_at_its_minute,
                 test_enter_in_the_sentence_box_saves_as_ok_does,
                 test_fields_set_over_the_bus_are_stored_and_the_tab_deletes_the_row_selected,
                 test_reoccurring_chosen_over_the_bus_takes_the_first_repeat])
