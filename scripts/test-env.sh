# Sourced by scripts/test.sh: starts the private services the tests use and exports their
# addresses. Nothing here touches the user's own sound server, bus or display.
#   - Xvfb on a free display, with a tray host (trayer)
#   - a private D-Bus session bus, and a second private bus that stands in for the system bus
#   - a private PulseAudio daemon with one null sink, "solvane_test"
# It also sets the environment the test programs run with. solvane_test_env_stop ends them all.

SOLVANE_TEST_RUNTIME=$(mktemp -d /tmp/solvane-test.XXXXXX)
export SOLVANE_TEST_RUNTIME
_solvane_pids=()

solvane_test_env_stop() {
  for pid in "${_solvane_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -n "${PULSE_SERVER:-}" ]; then
    PULSE_SERVER=$PULSE_SERVER pactl exit >/dev/null 2>&1 || true
  fi
  wait 2>/dev/null || true
  rm -rf "$SOLVANE_TEST_RUNTIME"
}

# Display: Xvfb takes the first free display number itself (its lock file decides), so two runs
# started at the same moment never share one.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$SOLVANE_TEST_RUNTIME/display" \
  >"$SOLVANE_TEST_RUNTIME/xvfb.log" 2>&1 &
_solvane_pids+=($!)
for _ in $(seq 1 100); do
  [ -s "$SOLVANE_TEST_RUNTIME/display" ] && break
  sleep 0.05
done
export SOLVANE_TEST_DISPLAY=":$(tr -dc 0-9 <"$SOLVANE_TEST_RUNTIME/display")"
for _ in $(seq 1 50); do
  [ -e "/tmp/.X11-unix/X${SOLVANE_TEST_DISPLAY#:}" ] && break
  sleep 0.1
done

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
# Its bus socket goes under a runtime folder of our own, not the user's home.
mkdir -m 700 -p "$SOLVANE_TEST_RUNTIME/at-spi-runtime"
DISPLAY=$SOLVANE_TEST_DISPLAY XDG_RUNTIME_DIR="$SOLVANE_TEST_RUNTIME/at-spi-runtime" \
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$SOLVANE_TEST_RUNTIME/at-spi.log" 2>&1 &
_solvane_pids+=($!)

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
for _ in $(seq 1 100); do
  PULSE_SERVER=$SOLVANE_TEST_PULSE pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
export PULSE_SERVER=$SOLVANE_TEST_PULSE
pactl set-default-sink solvane_test >/dev/null 2>&1 || true
# ALSA clients (the mixer) reach the same daemon through the pulse plugin.
cat >"$SOLVANE_TEST_RUNTIME/asoundrc" <<ASOUND
pcm.!default { type pulse }
ctl.!default { type pulse }
ASOUND

export SOLVANE_TEST_ASOUNDRC="$SOLVANE_TEST_RUNTIME/asoundrc"

# What the test programs themselves run with: no real display unless a test asks for the test
# display, the GStreamer media backend, and a home of their own whose ALSA settings reach the
# private sound server (the mixer).
export QT_QPA_PLATFORM=offscreen
export QT_MEDIA_BACKEND=${QT_MEDIA_BACKEND:-gstreamer}
export HOME="$SOLVANE_TEST_RUNTIME/home"
# A runtime folder of their own too: the program keeps its single-instance lock there.
export XDG_RUNTIME_DIR="$SOLVANE_TEST_RUNTIME/xdg-runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
mkdir -p "$HOME"
cp "$SOLVANE_TEST_ASOUNDRC" "$HOME/.asoundrc"
