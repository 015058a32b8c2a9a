"""The main window as a screen reader sees it: every picture button is a push button named by its
tip, and pressing it by its action does what a click does."""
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


if __name__ == "__main__":
    harness.run([test_every_picture_button_is_a_named_push_button,
                 test_pressing_stop_by_its_action_stops_as_a_click_does,
                 test_the_face_reads_out_the_current_and_the_wake_up_time])
