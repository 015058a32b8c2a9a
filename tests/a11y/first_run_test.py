"""A first start on a fresh program folder, driven as a screen reader user would: the quick setup
wizard asks its questions; Finish saves the answers and starts the alarm clock, and a quit answer
leaves no settings behind, so the next start asks again."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
import pyatspi  # noqa: E402

WIZARD = harness.WIZARD_TITLE


def choose(program, answer):
    program.find(pyatspi.ROLE_RADIO_BUTTON, answer).queryAction().doAction(0)


def next_step(program, caption="Next"):
    program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, caption))


def test_finishing_the_wizard_saves_and_starts_the_alarm_clock(build_dir):
    program = harness.Program(build_dir)
    try:
        program.find_app()
        program.find(pyatspi.ROLE_DIALOG, WIZARD)
        assert not os.path.exists(os.path.join(program.folder, "news.ini")), "saved before the wizard ended"
        choose(program, "No, I just want the alarm")
        next_step(program)
        choose(program, "No, I leave my computer fully 'ON' at night anyway")
        next_step(program)
        next_step(program, "Finish")
        # The save writes "news.ini" first, then "sv.ini"; the main window comes after both.
        program.find(pyatspi.ROLE_PUSH_BUTTON, "Stop")
        for name in ("news.ini", "sv.ini", "weekly.ini"):
            assert harness.wait_until(lambda: os.path.exists(os.path.join(program.folder, name))), \
                "Finish did not save %s: %s" % (name, program.said())
        assert program.stop() == 0
    finally:
        program.close()


def test_a_quit_answer_leaves_no_settings_and_the_next_start_asks_again(build_dir):
    program = harness.Program(build_dir)
    try:
        program.find_app()
        program.find(pyatspi.ROLE_DIALOG, WIZARD)
        choose(program, "No, I just want the alarm")
        next_step(program)
        choose(program, "I prefer to have it on standby, let's test my computer's standby compatibility")
        next_step(program)
        # The test machine cannot arm a timed resume: the wizard goes straight to the instructions.
        program.find(pyatspi.ROLE_RADIO_BUTTON,
                     "Ok, I'll try it again. Stop this program so I can play with my settings.")
        choose(program, "Ok, I'll try it again. Stop this program so I can play with my settings.")
        next_step(program)
        program.process.wait(harness.DEADLINE)
        for name in ("news.ini", "sv.ini", "weekly.ini"):
            assert not os.path.exists(os.path.join(program.folder, name)), name + " was written"
        data_home = program.data_home
        program.own_home = False
        program.close()

        again = harness.Program(build_dir, data_home=data_home)
        try:
            again.find_app()
            again.find(pyatspi.ROLE_DIALOG, WIZARD)
        finally:
            again.own_home = True
            again.close()
    finally:
        program.close()


if __name__ == "__main__":
    harness.run([test_finishing_the_wizard_saves_and_starts_the_alarm_clock,
                 test_a_quit_answer_leaves_no_settings_and_the_next_start_asks_again])
