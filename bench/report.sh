#!/usr/bin/env bash
# What the alarm clock costs and how fast it answers, in one run of the built program on the
# private display, buses and sound server:
#   - idle: wake-ups (every thread, bench/wakeups.sh) and CPU per minute, window shown, with the
#     accessibility bus of scripts/test-env.sh up (as on a desktop), from 10 s after the window
#     shows (IDLE_FROM=tick: from the first minute tick after the start has settled instead),
#     and the same for a bare Qt window that changes one picture a minute
#     (bench/idle_reference.cpp), for comparison
#   - resident memory 10 s after start
#   - start to window shown (bench/startup.sh)
#   - alarm onset on the sink monitor, median and worst of 5 (bench/alarm_onset.sh's test), and
#     once more after the idle program let go of its sound stream, and once for a wake-up
#     shortly after the start (its warm-up let go)
#   bash bench/report.sh [idle seconds]   (default 60; needs a built tree; IDLE_ONLY=1 stops
#                                          after the idle and memory figures; WAKEUPS_BY_THREAD=1
#                                          adds the idle wake-ups of each thread; IDLE_FROM=tick
#                                          measures the idle from the first minute tick)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
IDLE_SECONDS=${1:-60}
IDLE_FROM=${IDLE_FROM:-shown}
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

# Waits until process $1 shows a window on the test display.
wait_for_window() {
  until DISPLAY="$SOLVANE_TEST_DISPLAY" xdotool search --all --onlyvisible --pid "$1" '' >/dev/null 2>&1; do
    kill -0 "$1" 2>/dev/null || { echo "process $1 ended before its window showed" >&2; exit 1; }
    sleep 0.05
  done
}

now_ms() { date +%s%3N; }
# Sleeps until the time $1 (milliseconds since the epoch); at once when it has passed.
sleep_until() {
  local left=$(($1 - $(now_ms)))
  [ "$left" -le 0 ] || sleep "$((left / 1000)).$(printf '%03d' $((left % 1000)))"
}

# Waits for the start of the idle span of process $1, started at $2 (milliseconds since the
# epoch): 10 s after its window shows, or (IDLE_FROM=tick) just after the first minute tick once
# it has run 35 s, when the worker threads Qt starts while the window comes up have ended (30 s
# after their last job). Its resident memory 10 s after start is read on the way, into rss and
# threads.
wait_for_idle_span() {
  local shown=""
  if [ "$IDLE_FROM" != tick ]; then
    wait_for_window "$1"
    shown=$(now_ms)
  fi
  sleep_until $(($2 + 10000))
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$1/status")
  threads=$(ls "/proc/$1/task" | wc -l)
  if [ "$IDLE_FROM" = tick ]; then
    sleep_until $(($2 + 35000))
    sleep $((60 - 10#$(date +%S) + 5))
  else
    sleep_until $((shown + 10000))
  fi
}

# Measures process $1 over the idle span, then ends it; leaves its CPU time and wake-ups per
# minute in idle_figures. Both are sampled once a second, so that a thread ending in the span
# keeps what it counted.
measure_and_end() {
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
started=$(now_ms)
start_app
wait_for_idle_span "$app" "$started"
measure_and_end "$app"
app=""
if [ "$IDLE_FROM" = tick ]; then span="from the first minute tick after 35 s"; else span="from 10 s after the window shows"; fi
echo "idle over $IDLE_SECONDS s $span, window shown: $idle_figures"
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
wait_for_idle_span "$app" "$(now_ms)"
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

# The same after the program let go of its sound stream: once after an idle stretch (about three
# minutes: the wake-up is set three minute ticks ahead), and once for a wake-up a little under
# two minutes after the start, whose warm-up is let go as soon as it has played.
onset_of() {
  "$BUILD_DIR/tests/integration_morning_alarm_test" --gtest_filter="$1" 2>/dev/null |
    sed -n 's/^sound heard \(-\{0,1\}[0-9]*\) ms.*/\1/p' || true
}
after=$(onset_of '*AfterTheIdle*')
echo "alarm onset after the idle program let go of its sound: ${after:-not heard} ms into the wake-up minute"
after=$(onset_of '*AnAlarmDueShortlyAfterTheStart*')
echo "alarm onset shortly after the start, its warm-up let go: ${after:-not heard} ms into the wake-up minute"
