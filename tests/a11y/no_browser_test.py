"""Where no web browser or e-mail program can be started, the help page, the support address,
the wizard's "Try my 7 solutions" and the screen-lock warning's "Show Me How" say so in a message
that holds up nothing, instead of doing nothing."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
import pyatspi  # noqa: E402

NO_BROWSER = "No web browser could be started to show this page:"
NO_MAIL = "No e-mail program could be started to write to:"


def without_openers():
    """An environment in which no browser, e-mail program or desktop opener can be found: a PATH
    with the desktop's settings tool alone (the screen-lock check reads it)."""
    path = tempfile.mkdtemp(prefix="solvane-path-")
    os.symlink(shutil.which("gsettings"), os.path.join(path, "gsettings"))
    return path, {"PATH": path, "BROWSER": ""}


def said_in_a_box(program, text):
    """A box of the program (not the main window) shows the text."""
    def look():
        for i in range(program.app.childCount):
            w = program.app.getChildAtIndex(i)
            if w is None or w.getRole() == pyatspi.ROLE_FILLER:
                continue
            if pyatspi.findDescendant(w, lambda n: text in (n.name or "")) is not None:
                return True
        return False
    return harness.wait_until(look, 10, 0.2)


def test_the_quick_references_help_page_and_mail_say_when_nothing_opens_them(build_dir):
    template = harness.first_run_home(build_dir)
    path, env = without_openers()
    home = harness.copy_home(template)
    harness.set_setting(os.path.join(home, "solvane"), "Browser", "DEFAULT")
    program = harness.Program(build_dir, data_home=home, extra_env=env)
    try:
        program.find_app(timeout=30)
        program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, "Help", timeout=20))
        program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, "View The Full Help File (html)"))
        assert said_in_a_box(program, NO_BROWSER), program.said()
        # Its mail is offered only by a build that names an address to write to.
        if harness.support_address(build_dir):
            program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, "Quick Help"))
            assert said_in_a_box(program, NO_MAIL), program.said()
    finally:
        program.close()
        shutil.rmtree(home, ignore_errors=True)
        shutil.rmtree(template, ignore_errors=True)
        shutil.rmtree(path, ignore_errors=True)


def test_the_screen_lock_warnings_show_me_how_says_when_nothing_opens_it(build_dir):
    template = harness.first_run_home(build_dir)
    path, env = without_openers()
    home = harness.copy_home(template)
    harness.set_setting(os.path.join(home, "solvane"), "Browser", "DEFAULT")
    env.update({"XDG_CURRENT_DESKTOP": "GNOME", "GSETTINGS_BACKEND": "memory"})
    saver = harness.BusService("org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver")
    program = harness.Program(build_dir, data_home=home, extra_env=env)
    try:
        program.find_app(timeout=30)
        program.find(pyatspi.ROLE_DIALOG, "Solvane Alert", timeout=20)
        program.press(program.find(pyatspi.ROLE_PUSH_BUTTON, "Show Me How"))
        assert said_in_a_box(program, NO_BROWSER), program.said()
    finally:
        program.close()
        saver.close()
        shutil.rmtree(home, ignore_errors=True)
        shutil.rmtree(template, ignore_errors=True)
        shutil.rmtree(path, ignore_errors=True)


def test_the_wizards_seven_solutions_say_when_nothing_opens_them(build_dir):
    path, env = without_openers()
    # No logind on the system bus: standby is not allowed, and the wizard offers its solutions.
    env["SOLVANE_SYSTEM_BUS_ADDRESS"] = os.environ.get("SOLVANE_TEST_SYSTEM_BUS", "unix:path=/nonexistent")
    program = harness.Program(build_dir, extra_env=env)
    try:
        harness.wizard_to_standby(program)
        program.find(pyatspi.ROLE_RADIO_BUTTON, "Never mind, I don't need the standby option anyway.")
        program.press(program.find(pyatspi.ROLE_LINK, "Try my 7 solutions to fix this problem"))
        assert said_in_a_box(program, NO_BROWSER), program.said()
    finally:
        program.close()
        shutil.rmtree(path, ignore_errors=True)


if __name__ == "__main__":
    harness.run([test_the_quick_references_help_page_and_mail_say_when_nothing_opens_them,
                 test_the_screen_lock_warnings_show_me_how_says_when_nothing_opens_it,
                 test_the_wizards_seven_solutions_say_when_nothing_opens_them])
