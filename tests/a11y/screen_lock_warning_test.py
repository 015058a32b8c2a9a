"""The screen-lock warning ("Solvane Alert") of the start comes only where the running desktop's
screen saver will lock the screen: its service is on the session bus and the desktop's own lock
setting is on. Where it comes, it says what a locked screen does on Linux."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
import pyatspi  # noqa: E402

ALERT = "Solvane Alert"
CHECKED = "solvane.screenlock: screen lock:"


def lock_setting_home(enabled):
    """A config home whose GNOME lock setting is stored as given (the keyfile settings backend)."""
    config = tempfile.mkdtemp(prefix="solvane-config-")
    os.makedirs(os.path.join(config, "glib-2.0", "settings"))
    with open(os.path.join(config, "glib-2.0", "settings", "keyfile"), "w") as f:
        f.write("[org/gnome/desktop/screensaver]\nlock-enabled=%s\n" % ("true" if enabled else "false"))
    return config


def alert_shown(program):
    return bool(program.find_all(pyatspi.ROLE_DIALOG, ALERT))


def test_the_warning_comes_only_where_the_desktops_screen_saver_locks(build_dir):
    template = harness.first_run_home(build_dir)
    configs = []
    failures = []
    # The lock setting reads "on" wherever GNOME's schema is installed, as here.
    cases = [
        ("no desktop named, no screen saver", {}, None, False),
        ("GNOME named, no screen saver on the bus", {"XDG_CURRENT_DESKTOP": "GNOME"}, None, False),
        ("GNOME's screen saver runs, its lock setting on", {"XDG_CURRENT_DESKTOP": "GNOME"}, True, True),
        ("GNOME's screen saver runs, its lock setting off", {"XDG_CURRENT_DESKTOP": "GNOME"}, False, False),
    ]
    try:
        for name, env, lock, warned in cases:
            env = dict(env)
            if lock is not None:
                configs.append(lock_setting_home(lock))
                env.update({"GSETTINGS_BACKEND": "keyfile", "XDG_CONFIG_HOME": configs[-1]})
            saver = (harness.BusService("org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver")
                     if lock is not None else None)
            home = harness.copy_home(template)
            program = harness.Program(build_dir, data_home=home, extra_env=env)
            try:
                program.find_app(timeout=30)
                program.find(pyatspi.ROLE_PUSH_BUTTON, "Stop", timeout=20)
                # The check has answered, or the warning is up.
                harness.wait_until(lambda: CHECKED in program.said() or alert_shown(program), 15)
                if warned:
                    harness.wait_until(lambda: alert_shown(program), 5)
                if alert_shown(program) != warned:
                    failures.append("%s: the warning %s" % (name, "is missing" if warned else "came"))
                elif warned:
                    texts = " ".join(label.name or "" for label in program.find_all(pyatspi.ROLE_LABEL))
                    if "does not stop the alarm from ringing" not in texts:
                        failures.append("%s: the warning does not say what a locked screen does" % name)
            finally:
                program.close()
                shutil.rmtree(home, ignore_errors=True)
                if saver:
                    saver.close()
    finally:
        shutil.rmtree(template, ignore_errors=True)
        for config in configs:
            shutil.rmtree(config, ignore_errors=True)
    assert not failures, "\n".join(failures)


if __name__ == "__main__":
    harness.run([test_the_warning_comes_only_where_the_desktops_screen_saver_locks])
