"""A preset clicked in the preferences while the wake-up alarm rings is not previewed: the panel
says why, and the alarm goes on as it was (here its automatic snooze comes on time) until Stop."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
import pyatspi  # noqa: E402

RINGING = ('solvane.scroller: music Playing "', "solvane.scroller: music Press Spacebar To Snooze")
NOTE = "No preview while an alarm rings or is snoozed."


def visible_preset(program):
    """A preset row of the sound list that the list shows (the list scrolls)."""
    sounds = program.find(pyatspi.ROLE_LIST, "Sound")
    box = sounds.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    for i in range(sounds.childCount):
        row = sounds.getChildAtIndex(i)
        ext = row.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if " - " in (row.name or "") and box.y <= ext.y and ext.y + ext.height <= box.y + box.height:
            return row
    raise AssertionError("no preset row in sight")


def test_a_preset_clicked_while_the_alarm_rings_leaves_the_alarm_as_it_is(build_dir):
    template = harness.first_run_home(build_dir)
    home = harness.copy_home(template)
    folder = os.path.join(home, "solvane")
    # The program's clock reaches the wake-up minute some seconds after the start.
    wake, offset = harness.ringing_in(15)
    clock = harness.ClockOffset(offset)
    harness.set_daily_wake_up(folder, wake)
    harness.set_auto_snooze(folder, 15)
    harness.set_window_position(folder, 0, 0)
    harness.set_setting(folder, "FirstTimer", "20")
    harness.set_setting(folder, "vDontShow", "True")
    program = harness.Program(build_dir, data_home=home, extra_env=clock.env)
    try:
        program.find_app(timeout=30)
        program.find(pyatspi.ROLE_PUSH_BUTTON, "Stop", timeout=20)
        assert harness.wait_until(lambda: any(t in program.said() for t in RINGING), 40, 0.2), program.said()
        mark = len(program.said())

        program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, "Sets alarms, reminders, preferences"))
        harness.top_level(program, "Solvane Setup")
        setup = harness.windows_of(program, "Solvane Setup")[0][0]
        preset = visible_preset(program)
        harness.click(preset, setup)
        note = harness.wait_until(lambda: [label for label in program.find_all(pyatspi.ROLE_LABEL, NOTE)
                                           if label.getState().contains(pyatspi.STATE_SHOWING)], 5, 0.2)
        assert note, "the panel does not say why the preset is not previewed"
        assert preset.name not in program.said()[mark:], "the preset was played"
        # The alarm still rings: its automatic snooze comes, and then Stop ends it.
        assert harness.wait_until(lambda: "Snoozed. Alarm will restart later..." in program.said()[mark:], 20), \
            program.said()[mark:]
        program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, "Stop"))
        assert program.wait_said("The alarm has been stopped"), program.said()[mark:]
    finally:
        program.close()
        clock.close()
        shutil.rmtree(home, ignore_errors=True)
        shutil.rmtree(template, ignore_errors=True)


if __name__ == "__main__":
    harness.run([test_a_preset_clicked_while_the_alarm_rings_leaves_the_alarm_as_it_is])
