#!/usr/bin/env bash
# Measures how far into the wake-up minute the alarm is heard: the built program rings on the
# private sound server and the sink's monitor is read (the end-to-end morning alarm scenario,
# run several times; each run waits for its minute). A measure, not a test.
#   bash bench/alarm_onset.sh [runs]   (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
RUNS=${1:-3}
bash scripts/build.sh >/dev/null
# shellcheck source=scripts/test-env.sh
source scripts/test-env.sh
trap solvane_test_env_stop EXIT

samples=()
for _ in $(seq 1 "$RUNS"); do
  ms=$("$BUILD_DIR/tests/integration_morning_alarm_test" --gtest_filter='*RingsOnTheMinute*' 2>/dev/null | sed -n 's/^sound heard \(-\{0,1\}[0-9]*\) ms.*/\1/p')
  [ -n "$ms" ] && samples+=("$ms") && echo "run: heard $ms ms into the minute"
done
[ ${#samples[@]} -gt 0 ] || { echo "no run heard the alarm" >&2; exit 1; }
printf '%s\n' "${samples[@]}" | sort -n | awk '{a[NR] = $1} END {
  printf "alarm heard, median of %d runs: %d ms into the wake-up minute (monitor capture included)\n", NR, a[int((NR + 1) / 2)]
}'
