"""The main window as a screen reader sees it: every picture button is a push button named by its
tip, and pressing it by its action does what a click does. From the keyboard, Tab walks the face
with a ring around the focused control and Enter presses it; the message line is a link that its
press action and Enter open."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
import pyatspi  # noqa: E402

BUTTONS = ["This is a countdown timer... To setup wake up alarms, use the setup button below.", "Cancels timer", "Sets alarms, reminders, preferences", "Stop", "Snooze",
           "Play Alarm", "Help", "Minimize", "Quit",
           "Use this if you want to put computer in stand-by when you go to sleep"]


def test_every_picture_button_is_a_named_push_button(build_dir):
    program = harness.Program(build_dir)
    try:
        program.finish_first_run()
        names = sorted(b.name for b in program.find_all(pyatspi.ROLE_PUSH_BUTTON))
        missing = [n for n in BUTTONS if n not in names]
        assert not missing, "buttons missing on the accessibility bus: %s (found %s)" % (missing, names)
        for name in BUTTONS:
            button = program.find(pyatspi.ROLE_PUSH_BUTTON, name)
            action = button.queryAction()
            assert any(action.getName(i).lower() == "press" for i in range(action.nActions)), name
    finally:
        program.close()


def test_pressing_stop_by_its_action_stops_as_a_click_does(build_dir):
    program = harness.Program(build_dir)
    try:
        program.finish_first_run()
        program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, "Stop"))
        assert program.wait_said("The alarm has been stopped"), program.said()
        assert program.stop() == 0
    finally:
        program.close()


def test_the_face_reads_out_the_current_and_the_wake_up_time(build_dir):
    program = harness.Program(build_dir)
    try:
        program.finish_first_run()
        names = [b.name for b in program.find_all(pyatspi.ROLE_PUSH_BUTTON)]
        # A new user wakes at 7:00 AM.
        assert "Wake-up time 7:00 AM" in names, names
        assert any(n.startswith("Current time ") for n in names), names
    finally:
        program.close()


# The Tab order of the face: the bezel, the upper face, the standby button, the message line, the
# lower row.
FACE_ORDER = ["Help", "Minimize", "Quit",
              "This is a countdown timer... To setup wake up alarms, use the setup button below.",
              "Sets alarms, reminders, preferences",
              "Use this if you want to put computer in stand-by when you go to sleep", "message line", "Stop",
              "Snooze", "Play Alarm"]


def main_window(program):
    return program.find(pyatspi.ROLE_FILLER, "Solvane")


def name_of(node):
    return "message line" if node.getRole() == pyatspi.ROLE_LINK else node.name


def tab_to(program, window, name, moves=1):
    """Tabs until the named control has the focus after at least `moves` moves; returns the
    controls the focus went to."""
    return harness.tab_walk(program, window, lambda names: len(names) >= moves and names[-1] == name, name_of)


def follows_the_face(passed):
    """Each control Tab went to comes right after the one before in the face's order."""
    return all(FACE_ORDER[(FACE_ORDER.index(a) + 1) % len(FACE_ORDER)] == b for a, b in zip(passed, passed[1:]))


def test_tab_walks_the_face_with_a_ring_and_enter_presses(build_dir):
    program = harness.Program(build_dir)
    try:
        program.finish_first_run()
        window = main_window(program)
        stop = program.find(pyatspi.ROLE_PUSH_BUTTON, "Stop")
        x, y, w, h = harness.extents(stop)
        before = harness.screen_pixels(x - 4, y - 4, w + 8, 3)[2]
        passed = tab_to(program, window, "Stop", moves=3)
        assert len(passed) >= 3 and follows_the_face(passed), passed
        ring = harness.wait_until(
            lambda: sum(a != b for a, b in zip(before, harness.screen_pixels(x - 4, y - 4, w + 8, 3)[2])) > w // 2, 5)
        assert ring, "no ring around the focused Stop button"
        harness.press_keys(program, window, "Return")
        assert program.wait_said("The alarm has been stopped"), "Enter did not press Stop: " + program.said()
        assert program.stop() == 0
    finally:
        program.close()


def test_the_message_line_is_a_link_its_press_and_enter_open(build_dir):
    program = harness.Program(build_dir)
    try:
        program.finish_first_run()
        line = harness.wait_until(lambda: next(
            (n for n in program.find_all(pyatspi.ROLE_LINK) if harness.showing(n)), None), 10)
        assert line is not None, "the message line is no link"
        assert "Press" in [line.queryAction().getName(i) for i in range(line.queryAction().nActions)]
        # A new user's line offers help when the build names an address to write to, and opening it
        # shows that address; without one, the line says what it says for everyone, and opening it
        # shows that message whole.
        if harness.support_address(build_dir):
            offer = "Questions about Solvane are welcome"
            assert line.name == "Questions? Write to us (click here)", line.name
        else:
            assert "Questions?" not in line.name, line.name
            offer = line.name
        harness.say("the message line reads %r" % line.name)
        program.press(line)
        harness.answer(program, offer, "OK")
        harness.wait_until(lambda: not _box_open(program, offer), 5)
        if not harness.support_address(build_dir):
            # An opened message gives way to the standing line, which Enter then opens.
            offer = harness.wait_until(lambda: next(
                (n.name for n in program.find_all(pyatspi.ROLE_LINK) if harness.showing(n) and n.name != offer),
                None), 10)
            assert offer is not None, "the opened message stayed on the line"
            harness.say("the message line reads %r" % offer)
        window = main_window(program)
        tab_to(program, window, "message line")
        harness.press_keys(program, window, "Return")  # the first Enter may only show where the focus is
        if not harness.wait_until(lambda: _box_open(program, offer), 2):
            harness.press_keys(program, window, "Return")
        harness.answer(program, offer, "OK")
        assert program.stop() == 0
    finally:
        program.close()


def _box_open(program, fragment):
    try:
        harness.box_saying(program, fragment, timeout=0.5)
        return True
    except AssertionError:
        return False


if __name__ == "__main__":
    harness.run([test_every_picture_button_is_a_named_push_button,
                 test_pressing_stop_by_its_action_stops_as_a_click_does,
                 test_the_face_reads_out_the_current_and_the_wake_up_time,
                 test_tab_walks_the_face_with_a_ring_and_enter_presses,
                 test_the_message_line_is_a_link_its_press_and_enter_open])
