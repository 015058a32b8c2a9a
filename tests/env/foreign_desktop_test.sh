#!/usr/bin/env bash
# The test environment entered from a terminal of a desktop session: a display of its own whose
# root window names an accessibility bus, that bus also in $AT_SPI_BUS_ADDRESS, a session bus, a
# sound server address that answers nothing and per-user folders of its own. Inside
# scripts/test-env.sh, as scripts/test.sh runs every test, nothing may lead to them: an end-to-end
# accessibility test must find the program on the private accessibility bus, and nothing may be
# written into the desktop's folders.
#   foreign_desktop_test.sh <source folder> <build folder>
set -euo pipefail
source_dir=$1
build_dir=$2

desktop=$(mktemp -d /tmp/solvane-foreign-desktop.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$desktop"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

wait_for() {
  local deadline=$((SECONDS + 60))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# A desktop keeps clients on its display; -noreset keeps the root window's properties when the
# last one leaves, as a desktop's display does.
Xvfb -noreset -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$desktop/display" >"$desktop/xvfb.log" 2>&1 &
pids+=($!)
wait_for test -s "$desktop/display" || fail "the desktop's display did not start: $(cat "$desktop/xvfb.log")"
display=":$(tr -dc 0-9 <"$desktop/display")"

for bus in session a11y; do
  dbus-daemon --session --fork --nopidfile --address="unix:path=$desktop/$bus-bus" --print-pid >"$desktop/$bus.pid"
  pids+=("$(cat "$desktop/$bus.pid")")
done
a11y_bus="unix:path=$desktop/a11y-bus"
DISPLAY=$display xprop -root -f AT_SPI_BUS 8s -set AT_SPI_BUS "$a11y_bus"
DISPLAY=$display xprop -root AT_SPI_BUS | grep -qF "$a11y_bus" || fail "the desktop's display names no accessibility bus"
mkdir -p "$desktop/data" "$desktop/config" "$desktop/cache"

echo "desktop: DISPLAY=$display, accessibility bus $a11y_bus"
# shellcheck disable=SC2016 # expanded by the inner shell
env DISPLAY="$display" \
  DBUS_SESSION_BUS_ADDRESS="unix:path=$desktop/session-bus" \
  AT_SPI_BUS_ADDRESS="$a11y_bus" \
  PULSE_SERVER="unix:$desktop/no-sound-server" \
  XDG_DATA_HOME="$desktop/data" XDG_CONFIG_HOME="$desktop/config" XDG_CACHE_HOME="$desktop/cache" \
  bash -c '
    set -euo pipefail
    cd "$1"
    source scripts/test-env.sh
    fail() { echo "FAIL: $*"; exit 1; }
    [ "$DISPLAY" = "$SOLVANE_TEST_DISPLAY" ] || fail "DISPLAY is $DISPLAY"
    [ "$DBUS_SESSION_BUS_ADDRESS" = "unix:path=$SOLVANE_TEST_RUNTIME/session-bus" ] ||
      fail "the session bus is $DBUS_SESSION_BUS_ADDRESS"
    [ "$PULSE_SERVER" = "$SOLVANE_TEST_PULSE" ] || fail "the sound server is $PULSE_SERVER"
    [ -z "${AT_SPI_BUS_ADDRESS:-}${XDG_DATA_HOME:-}${XDG_CONFIG_HOME:-}${XDG_CACHE_HOME:-}" ] ||
      fail "the desktop'"'"'s accessibility bus or folders are still set"
    xprop -root AT_SPI_BUS | grep -qF "\"$SOLVANE_TEST_A11Y_BUS\"" ||
      fail "the test display names another accessibility bus: $(xprop -root AT_SPI_BUS)"
    # The command CTest runs for this test.
    /usr/bin/python3 -u -B tests/a11y/main_window_test.py "$2"
  ' foreign-desktop "$source_dir" "$build_dir" ||
  fail "the tests follow the desktop session they are started from"

left=$(find "$desktop/data" "$desktop/config" "$desktop/cache" -mindepth 1)
[ -z "$left" ] || fail "the tests wrote into the desktop's own folders: $left"
echo "foreign desktop: green"
