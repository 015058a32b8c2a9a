"""A first start on a fresh program folder, driven as a screen reader user would: the quick setup
wizard asks its questions; Finish saves the answers and starts the alarm clock, and a quit answer
leaves no settings behind, so the next start asks again. Its links are pressed by their action and
taken from the keyboard (Tab, then Enter), with what a click does."""
import os
import shutil
import stat
import sys
import tempfile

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


SKIP = "Skip this setup wizzard (not recommended)"
SOLUTIONS = "Try my 7 solutions to fix this problem"


def saved_and_started(program):
    program.find(pyatspi.ROLE_PUSH_BUTTON, "Stop", timeout=15)
    for name in ("news.ini", "sv.ini", "weekly.ini"):
        assert harness.wait_until(lambda: os.path.exists(os.path.join(program.folder, name)), 10), \
            "%s was not saved: %s" % (name, program.said())


def link(program, name):
    return harness.control(program, pyatspi.ROLE_LINK, name)


def test_the_skip_link_pressed_by_its_action_saves_and_starts(build_dir):
    program = harness.Program(build_dir)
    try:
        program.find_app(timeout=30)
        program.find(pyatspi.ROLE_DIALOG, WIZARD, timeout=20)
        program.press(link(program, SKIP))
        saved_and_started(program)
        assert program.stop() == 0
    finally:
        program.close()


def test_the_links_are_taken_from_the_keyboard_and_by_their_press(build_dir):
    # A page opener that notes what it was asked to open, in place of the desktop's.
    bin_dir = tempfile.mkdtemp(prefix="solvane-opener-")
    opened = os.path.join(bin_dir, "opened.txt")
    opener = os.path.join(bin_dir, "xdg-open")
    with open(opener, "w") as f:
        f.write("#!/bin/sh\necho \"$@\" >> '%s'\n" % opened)
    os.chmod(opener, stat.S_IRWXU)
    program = harness.Program(build_dir, extra_env={"PATH": bin_dir + os.pathsep + os.environ.get("PATH", "")})

    def opened_pages():
        if not os.path.exists(opened):
            return []
        with open(opened) as f:
            return [line for line in f.read().splitlines() if line]
    try:
        program.find_app(timeout=30)
        wizard = program.find(pyatspi.ROLE_DIALOG, WIZARD, timeout=20)
        choose(program, "No, I just want the alarm")
        next_step(program)
        choose(program, "I prefer to have it on standby, let's test my computer's standby compatibility")
        next_step(program)
        # The test machine cannot arm a timed resume: the instructions show, with the troubleshooter.
        program.press(link(program, SOLUTIONS))
        assert harness.wait_until(lambda: len(opened_pages()) == 1, 10), opened_pages()
        assert opened_pages()[0].endswith("slvhelp-standby-ts.htm"), opened_pages()

        def tab_to(name):
            if not any(n.name == name for n in harness.focused_controls(program)):
                harness.tab_walk(program, wizard, lambda names: names[-1:] == [name])
        tab_to(SOLUTIONS)
        harness.press_keys(program, wizard, "Return")
        assert harness.wait_until(lambda: len(opened_pages()) == 2, 10), "Enter did not take the link"
        tab_to(SKIP)
        harness.press_keys(program, wizard, "Return")
        # Next would have taken the first answer to the "stay on" panel; the link skips to the clock.
        saved_and_started(program)
        assert program.stop() == 0
    finally:
        program.close()
        shutil.rmtree(bin_dir, ignore_errors=True)


if __name__ == "__main__":
    harness.run([test_finishing_the_wizard_saves_and_starts_the_alarm_clock,
                 test_a_quit_answer_leaves_no_settings_and_the_next_start_asks_again,
                 test_the_skip_link_pressed_by_its_action_saves_and_starts,
                 test_the_links_are_taken_from_the_keyboard_and_by_their_press])
