#!/usr/bin/env bash
# What the alarm clock costs and how fast it answers, in one run of the built program on the
# private display, buses and sound server:
#   - idle: wake-ups (every thread, bench/wakeups.sh) and CPU per minute, window shown, from
#     the first minute tick after the start has settled, and the same for a bare Qt window
#     that changes one picture a minute (bench/idle_reference.cpp), for comparison
#   - resident memory 10 s after start
#   - start to window shown (bench/startup.sh)
#   - alarm onset on the sink monitor, median and worst of 5 (bench/alarm_onset.sh's test), and
#     once more after the idle program let go of its sound stream
#   bash bench/report.sh [idle seconds]   (default 60; needs a built tree; IDLE_ONLY=1 stops
#                                          after the idle and memory figures; WAKEUPS_BY_THREAD=1
#                                          adds the idle wake-ups of each thread)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
IDLE_SECONDS=${1:-60}
ONSET_RUNS=${ONSET_RUNS:-5}
bin="$BUILD_DIR/app/solvane"
[ -x "$bin" ] || { echo "build first: bash scripts/build.sh" >&2; exit 1; }

# shellcheck source=scripts/test-env.sh
source scripts/test-env.sh
work=$(mktemp -d /tmp/solvane-report.XXXXXX)
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null || true
  rm -rf "$work"
  solvane_test_env_stop
}
trap cleanup EXIT

# Measures process $1 over the idle span, from just after the next minute tick, then ends it;
# leaves its CPU time and wake-ups per minute in idle_figures. Both are sampled once a second,
# so that a thread ending in the span keeps what it counted.
measure_and_end() {
  sleep $((60 - 10#$(date +%S) + 5))
  (for _ in $(seq "$IDLE_SECONDS"); do sleep 1; echo; done | bash bench/cputime.sh "$1" >"$work/cpu") &
  local sampler=$! wakeups
  wakeups=$(for _ in $(seq "$IDLE_SECONDS"); do sleep 1; echo; done | bash bench/wakeups.sh "$1" 2>"$work/wakeups.err")
  wait "$sampler"
  kill "$1"; wait "$1" 2>/dev/null || true
  idle_figures=$(awk -v c="$(cat "$work/cpu")" -v w="$wakeups" -v s="$IDLE_SECONDS" 'BEGIN {
    printf "%.2f ms CPU per minute, %.1f wake-ups per minute", c / 1e6 * 60 / s, w * 60 / s
  }')
}

# Idle and memory: an ordinary start of a user whose settings exist (no setup wizard).
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen \
  "$BUILD_DIR/bench/save_driver" seed
start_app() {
  XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" DISPLAY="$SOLVANE_TEST_DISPLAY" \
    QT_QPA_PLATFORM=xcb "$bin" >"$work/app.log" 2>&1 &
  app=$!
}
start_app
sleep 10
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$app/status")
threads=$(ls "/proc/$app/task" | wc -l)
# The idle window opens once the start has settled: the start's warm-up of the sound pipeline is
# let go at the first minute tick, and the worker threads Qt starts while the window comes up
# end 30 s after their last job.
sleep 25
measure_and_end "$app"
app=""
echo "idle over $IDLE_SECONDS s, window shown: $idle_figures"
echo "resident 10 s after start: $((rss / 1024)) MiB ($rss KiB), $threads threads"
if [ "${WAKEUPS_BY_THREAD:-0}" = 1 ]; then
  grep -v '^sampled$' "$work/wakeups.err" | awk '{c = $1; t = $2; $1 = $2 = ""; sub(/^ +/, ""); printf "  %s wake-ups: thread %s %s\n", c, t, $0}'
fi

# For comparison, over the same span: the bare Qt window of bench/idle_reference.cpp, which
# changes one picture a minute and sends it the way the clock does (without shared memory).
# What it costs is what any idle repaint costs on this machine.
DISPLAY="$SOLVANE_TEST_DISPLAY" QT_QPA_PLATFORM=xcb QT_XCB_NO_MITSHM=1 \
  "$BUILD_DIR/bench/idle_reference" >/dev/null 2>&1 &
app=$!
sleep 35
measure_and_end "$app"
app=""
echo "a bare Qt window changing one picture a minute, for comparison: $idle_figures"
[ "${IDLE_ONLY:-0}" = 1 ] && exit 0

bash bench/startup.sh 5 | sed -n 's/^ordinary start/start to window shown/p'

samples=()
for _ in $(seq 1 "$ONSET_RUNS"); do
  ms=$("$BUILD_DIR/tests/integration_morning_alarm_test" --gtest_filter='MorningAlarm.RingsOnTheMinute*' 2>/dev/null |
       sed -n 's/^sound heard \(-\{0,1\}[0-9]*\) ms.*/\1/p' || true)
  [ -n "$ms" ] && samples+=("$ms")
done
if [ ${#samples[@]} -gt 0 ]; then
  printf '%s\n' "${samples[@]}" | sort -n | awk '{a[NR] = $1} END {
    printf "alarm onset over %d runs: median %d ms, worst %d ms into the wake-up minute\n", NR, a[int((NR + 1) / 2)], a[NR]
  }'
else
  echo "alarm onset: no run heard the alarm"
fi

# The same after an idle stretch in which the program let go of its sound stream (about three
# minutes: the wake-up is set three minute ticks ahead).
after=$("$BUILD_DIR/tests/integration_morning_alarm_test" --gtest_filter='*AfterTheIdle*' 2>/dev/null |
        sed -n 's/^sound heard after the let-go \(-\{0,1\}[0-9]*\) ms.*/\1/p' || true)
echo "alarm onset after the idle program let go of its sound: ${after:-not heard} ms into the wake-up minute"
