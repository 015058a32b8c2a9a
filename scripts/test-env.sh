# Sourced by scripts/test.sh: starts the private services the tests use and exports their
# addresses. Nothing here touches the user's own sound server, bus or display.
#   - Xvfb on a free display, with a tray host (trayer)
#   - a private D-Bus session bus, and a second private bus that stands in for the system bus
#   - the accessibility bus of that session bus
#   - a private PulseAudio daemon with one null sink, "solvane_test"
# It also sets the environment the test programs run with. solvane_test_env_stop ends them all;
# sourcing this file makes it the shell's EXIT trap, so a set-up that fails half-way ends what it
# had started too.

SOLVANE_TEST_RUNTIME=$(mktemp -d /tmp/solvane-test.XXXXXX)
export SOLVANE_TEST_RUNTIME
_solvane_pids=()

solvane_test_env_stop() {
  for pid in "${_solvane_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -n "${SOLVANE_TEST_PULSE:-}" ]; then
    PULSE_SERVER=$SOLVANE_TEST_PULSE pactl exit >/dev/null 2>&1 || true
  fi
  wait 2>/dev/null || true
  rm -rf "$SOLVANE_TEST_RUNTIME"
}
trap solvane_test_env_stop EXIT

# A terminal of a desktop session carries the addresses of that desktop's display, buses and sound
# server. None of them may reach a test: the program under test, the accessibility harness and
# every library they load would otherwise follow them (the accessibility library, for one, follows
# $DISPLAY to the bus named on that display's root window, and Qt joins $SESSION_MANAGER). The
# private ones are set below; the per-user folders follow the tests' own $HOME.
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS \
  PULSE_SERVER PULSE_COOKIE XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_STATE_HOME

# Waits until a command succeeds; a loaded machine may take long, so the deadline is generous.
# A service that never comes up ends the set-up with the name of its log.
_solvane_wait_for() {
  local what=$1 log=$2
  shift 2
  local deadline=$((SECONDS + 60))
  until "$@" >/dev/null 2>&1; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "test-env: $what did not start within 60 s; its log:" >&2
      cat "$log" >&2 2>/dev/null || true
      return 1
    fi
    sleep 0.1
  done
}

# Display: Xvfb takes the first free display number itself (its lock file decides), so two runs
# started at the same moment never share one. It keeps its root window's properties (the
# accessibility bus below) when its last client leaves.
Xvfb -noreset -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$SOLVANE_TEST_RUNTIME/display" \
  >"$SOLVANE_TEST_RUNTIME/xvfb.log" 2>&1 &
_solvane_pids+=($!)
_solvane_wait_for "Xvfb" "$SOLVANE_TEST_RUNTIME/xvfb.log" test -s "$SOLVANE_TEST_RUNTIME/display" || return 1
export SOLVANE_TEST_DISPLAY=":$(tr -dc 0-9 <"$SOLVANE_TEST_RUNTIME/display")"
_solvane_wait_for "Xvfb" "$SOLVANE_TEST_RUNTIME/xvfb.log" \
  test -e "/tmp/.X11-unix/X${SOLVANE_TEST_DISPLAY#:}" || return 1

# Buses
dbus-daemon --session --fork --nopidfile --address="unix:path=$SOLVANE_TEST_RUNTIME/session-bus" \
  --print-pid >"$SOLVANE_TEST_RUNTIME/session-bus.pid"
_solvane_pids+=($(cat "$SOLVANE_TEST_RUNTIME/session-bus.pid"))
export DBUS_SESSION_BUS_ADDRESS="unix:path=$SOLVANE_TEST_RUNTIME/session-bus"
dbus-daemon --session --fork --nopidfile --address="unix:path=$SOLVANE_TEST_RUNTIME/system-bus" \
  --print-pid >"$SOLVANE_TEST_RUNTIME/system-bus.pid"
_solvane_pids+=($(cat "$SOLVANE_TEST_RUNTIME/system-bus.pid"))
# Tests that talk to logind use this private bus as the system bus (python3-dbusmock).
export SOLVANE_TEST_SYSTEM_BUS="unix:path=$SOLVANE_TEST_RUNTIME/system-bus"

# Accessibility bus, so the end-to-end tests find and press controls as a screen reader does.
# Its bus socket goes under a runtime folder of our own, not the user's home. Its address is asked
# of its launcher on the private session bus and named on the test display's root window, where
# Qt and the accessibility library look first, so every way of finding the bus leads to this one.
# The harness connects to $SOLVANE_TEST_A11Y_BUS itself. AT_SPI_BUS_ADDRESS stays unset for the
# rest: Qt 6.4 takes it but then never registers the program's windows on that bus.
mkdir -m 700 -p "$SOLVANE_TEST_RUNTIME/at-spi-runtime"
DISPLAY=$SOLVANE_TEST_DISPLAY XDG_RUNTIME_DIR="$SOLVANE_TEST_RUNTIME/at-spi-runtime" \
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$SOLVANE_TEST_RUNTIME/at-spi.log" 2>&1 &
_solvane_pids+=($!)
_solvane_a11y_address() {
  local reply
  reply=$(dbus-send --session --print-reply=literal --reply-timeout=5000 --dest=org.a11y.Bus \
    /org/a11y/bus org.a11y.Bus.GetAddress) || return 1
  reply=$(echo "$reply" | tr -d '[:space:]')
  [ -n "$reply" ] && echo "$reply" >"$SOLVANE_TEST_RUNTIME/a11y-bus"
}
_solvane_wait_for "the accessibility bus" "$SOLVANE_TEST_RUNTIME/at-spi.log" _solvane_a11y_address || return 1
SOLVANE_TEST_A11Y_BUS=$(cat "$SOLVANE_TEST_RUNTIME/a11y-bus")
export SOLVANE_TEST_A11Y_BUS
DISPLAY=$SOLVANE_TEST_DISPLAY xprop -root -f AT_SPI_BUS 8s -set AT_SPI_BUS "$SOLVANE_TEST_A11Y_BUS"

# Tray host on the test display
if command -v trayer >/dev/null; then
  DISPLAY=$SOLVANE_TEST_DISPLAY trayer --SetDockType true --expand true >"$SOLVANE_TEST_RUNTIME/trayer.log" 2>&1 &
  _solvane_pids+=($!)
fi

# Sound server
mkdir -p "$SOLVANE_TEST_RUNTIME/pulse"
export SOLVANE_TEST_PULSE="unix:$SOLVANE_TEST_RUNTIME/pulse/native"
XDG_RUNTIME_DIR="$SOLVANE_TEST_RUNTIME/pulse" HOME="$SOLVANE_TEST_RUNTIME" \
  pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit=no --use-pid-file=no \
  --system=false -n \
  --load="module-native-protocol-unix socket=$SOLVANE_TEST_RUNTIME/pulse/native auth-anonymous=1" \
  --load="module-null-sink sink_name=solvane_test sink_properties=device.description=SolvaneTest" \
  --load="module-always-sink" \
  >"$SOLVANE_TEST_RUNTIME/pulse.log" 2>&1 &
_solvane_pids+=($!)
_solvane_wait_for "PulseAudio" "$SOLVANE_TEST_RUNTIME/pulse.log" \
  env PULSE_SERVER="$SOLVANE_TEST_PULSE" pactl info || return 1
export PULSE_SERVER=$SOLVANE_TEST_PULSE
pactl set-default-sink solvane_test >/dev/null 2>&1 || true
# ALSA clients (the mixer) reach the same daemon through the pulse plugin.
cat >"$SOLVANE_TEST_RUNTIME/asoundrc" <<ASOUND
pcm.!default { type pulse }
ctl.!default { type pulse }
ASOUND

export SOLVANE_TEST_ASOUNDRC="$SOLVANE_TEST_RUNTIME/asoundrc"

# What the test programs themselves run with: the test display (a test program draws nowhere
# unless it asks for it: Qt's platform is offscreen), the GStreamer media backend, and a home of
# their own whose ALSA settings reach the private sound server (the mixer).
export DISPLAY=$SOLVANE_TEST_DISPLAY
export QT_QPA_PLATFORM=offscreen
export QT_MEDIA_BACKEND=${QT_MEDIA_BACKEND:-gstreamer}
export HOME="$SOLVANE_TEST_RUNTIME/home"
# A runtime folder of their own too: the program keeps its single-instance lock there.
export XDG_RUNTIME_DIR="$SOLVANE_TEST_RUNTIME/xdg-runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
mkdir -p "$HOME"
cp "$SOLVANE_TEST_ASOUNDRC" "$HOME/.asoundrc"
