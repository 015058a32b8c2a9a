"""Where the main window opens: a first start centres it on the screen (the one that holds the
pointer), the next start opens it where it was, and a stored position that lies off every screen
is centred again."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
import pyatspi  # noqa: E402


def centre():
    width, height = (int(v) for v in harness.xdotool("getdisplaygeometry").split())
    return (width - harness.WINDOW_SIZE[0]) // 2, (height - harness.WINDOW_SIZE[1]) // 2


def opens_at(program):
    program.find(pyatspi.ROLE_PUSH_BUTTON, "Stop", timeout=20)
    _, x, y, _, _ = harness.main_window(program)
    return x, y


def test_a_first_start_centres_the_window_and_the_next_start_keeps_it_there(build_dir):
    home = harness.first_run_home(build_dir)
    try:
        folder = os.path.join(home, "solvane")
        assert harness.stored_window_position(folder) == centre(), \
            "the first start stored %s, the screen's middle is %s" % (harness.stored_window_position(folder), centre())
        program = harness.Program(build_dir, data_home=home)
        try:
            program.find_app(timeout=30)
            assert opens_at(program) == centre()
        finally:
            program.close()
    finally:
        shutil.rmtree(home, ignore_errors=True)


def test_a_stored_position_on_the_screen_is_kept_and_one_off_every_screen_is_centred(build_dir):
    template = harness.first_run_home(build_dir)
    try:
        for stored, expected in (((100, 60), (100, 60)), ((6000, 5000), centre()), ((-3000, 40), centre())):
            home = harness.copy_home(template)
            harness.set_window_position(os.path.join(home, "solvane"), *stored)
            program = harness.Program(build_dir, data_home=home)
            try:
                program.find_app(timeout=30)
                assert opens_at(program) == expected, "stored %s" % (stored,)
            finally:
                program.close()
                shutil.rmtree(home, ignore_errors=True)
    finally:
        shutil.rmtree(template, ignore_errors=True)


if __name__ == "__main__":
    harness.run([test_a_first_start_centres_the_window_and_the_next_start_keeps_it_there,
                 test_a_stored_position_on_the_screen_is_kept_and_one_off_every_screen_is_centred])
