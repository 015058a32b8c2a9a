#!/usr/bin/env bash
# Measures what the running program costs while it waits for the alarm: CPU time and wake-ups
# (voluntary context switches, all threads) per minute, after it has settled.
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
switches() { cat /proc/"$app"/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }

cpu0=$(cpu); sw0=$(switches)
sleep "$SECONDS_TO_MEASURE"
cpu1=$(cpu); sw1=$(switches)
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$app/status")

awk -v c=$((cpu1 - cpu0)) -v t="$ticks" -v w=$((sw1 - sw0)) -v s="$SECONDS_TO_MEASURE" -v r="$rss" 'BEGIN {
  printf "idle over %d s: CPU %.3f s per minute, %.0f wake-ups per minute, resident %d KiB\n",
         s, (c / t) * 60 / s, w * 60 / s, r
}'
