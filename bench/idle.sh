#!/usr/bin/env bash
# Measures what the running program costs while it waits for the alarm: CPU time and wake-ups
# (voluntary context switches of the whole process, bench/wakeups.sh) per minute, after it has
# settled.
#   bash bench/idle.sh [seconds]      (default 60; needs a built tree: bash scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
SECONDS_TO_MEASURE=${1:-60}
bin="$BUILD_DIR/app/solvane"
[ -x "$bin" ] || { echo "build first: bash scripts/build.sh" >&2; exit 1; }

work=$(mktemp -d)
cleanup() { kill "${app:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

display=""
for n in $(seq 150 190); do
  if [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1

XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" DISPLAY="$display" QT_QPA_PLATFORM=xcb \
  "$bin" >"$work/app.log" 2>&1 &
app=$!
sleep 5 # let start-up finish

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$app/stat"; }

# One sample a second, so that a thread ending in the window keeps what it counted.
cpu0=$(cpu)
wakeups=$(for _ in $(seq "$SECONDS_TO_MEASURE"); do sleep 1; echo; done |
  bash bench/wakeups.sh "$app" 2>/dev/null)
cpu1=$(cpu)
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$app/status")

awk -v c=$((cpu1 - cpu0)) -v t="$ticks" -v w="$wakeups" -v s="$SECONDS_TO_MEASURE" -v r="$rss" 'BEGIN {
  printf "idle over %d s: CPU %.3f s per minute, %.0f wake-ups per minute, resident %d KiB\n",
         s, (c / t) * 60 / s, w * 60 / s, r
}'
