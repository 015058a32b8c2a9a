#!/usr/bin/env bash
# Start-up benchmark: time from starting the built program to its window being mapped, and its
# resident memory once shown, as the median of several ordinary starts (the settings already
# exist) on a private Xvfb display with a fresh program folder.
#   bash bench/startup.sh [runs]      (BUILD_DIR defaults to ./build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
RUNS=${1:-7}
BIN="$BUILD_DIR/app/solvane"
[ -x "$BIN" ] || { echo "no program at $BIN: build first (bash scripts/build.sh)" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is missing (bash scripts/deps.sh)" >&2; exit 1; }

WORK=$(mktemp -d /tmp/solvane-bench.XXXXXX)
XVFB_PID=""
APP_PID=""
cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

for n in $(seq 150 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    break
  fi
done
[ -n "$XVFB_PID" ] || { echo "no free display" >&2; exit 1; }
for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done

export XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run"
export QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

now_ms() { date +%s%3N; }

# Starts the program, waits for its window; prints "<milliseconds> <resident kB>".
one_start() {
  local t0 t1 rss
  t0=$(now_ms)
  "$BIN" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  until xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Solvane$' >/dev/null 2>&1; do
    kill -0 "$APP_PID" 2>/dev/null || { echo "the program ended early:" >&2; cat "$WORK/app.log" >&2; exit 1; }
    sleep 0.005
  done
  t1=$(now_ms)
  sleep 1 # let it settle before reading its memory
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$APP_PID/status")
  kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
  echo "$((t1 - t0)) $rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

# A user whose settings exist: the start shows the clock, not the setup wizard.
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench/save_driver" seed
first=$(one_start)
echo "first run: ${first% *} ms to the window, ${first#* } kB resident"
: >"$WORK/results"
for _ in $(seq 1 "$RUNS"); do one_start >>"$WORK/results"; done
echo "ordinary start, median of $RUNS: $(cut -d' ' -f1 "$WORK/results" | median) ms to the window, $(cut -d' ' -f2 "$WORK/results" | median) kB resident"
