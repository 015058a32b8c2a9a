#!/usr/bin/env bash
# Kills a process that saves the settings with SIGKILL at random moments until 300 saves have
# been made, and after each kill checks that every settings file still loads with either the old
# or the new wake-up time (bench/save_driver.cpp).
#   bash bench/kill_during_save.sh [saves]      (BUILD_DIR defaults to ./build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
SAVES=${1:-300}
DRIVER="$BUILD_DIR/bench/save_driver"
[ -x "$DRIVER" ] || { echo "no save driver at $DRIVER: build first (bash scripts/build.sh)" >&2; exit 1; }

WORK=$(mktemp -d /tmp/solvane-kill.XXXXXX)
DRIVER_PID=""
cleanup() {
  [ -n "$DRIVER_PID" ] && kill -KILL "$DRIVER_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
export XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" QT_QPA_PLATFORM=offscreen
FOLDER="$XDG_DATA_HOME/solvane"

"$DRIVER" seed

saves=0 kills=0 bad=0 leftovers=0 old=0 new=0
while [ "$saves" -lt "$SAVES" ]; do
  "$DRIVER" loop >"$WORK/out" 2>"$WORK/err" &
  DRIVER_PID=$!
  # Once it saves, a random moment within the next few saves (one takes a few milliseconds).
  for _ in $(seq 1 2000); do
    grep -q '^saved ' "$WORK/out" 2>/dev/null && break
    kill -0 "$DRIVER_PID" 2>/dev/null || break
    sleep 0.005
  done
  sleep "0.0$(( RANDOM % 3 ))$(( RANDOM % 10 ))"
  kill -KILL "$DRIVER_PID" 2>/dev/null || true
  wait "$DRIVER_PID" 2>/dev/null || true
  DRIVER_PID=""
  kills=$((kills + 1))
  done_now=$(grep -c '^saved ' "$WORK/out" || true)
  saves=$((saves + done_now))
  if [ -s "$WORK/err" ]; then
    echo "the saving process failed: $(cat "$WORK/err")" >&2
    bad=$((bad + 1))
  fi
  leftovers=$((leftovers + $(find "$FOLDER" -maxdepth 1 -name '*.??????' | wc -l)))
  if result=$("$DRIVER" check 2>"$WORK/check"); then
    case "$result" in
      "ok 6:00") old=$((old + 1)) ;;
      "ok 6:30") new=$((new + 1)) ;;
    esac
  else
    echo "kill $kills: $(cat "$WORK/check")" >&2
    bad=$((bad + 1))
  fi
done

echo "saves made:                      $saves"
echo "kills (SIGKILL):                 $kills"
echo "checks with the first time:      $old"
echo "checks with the second time:     $new"
echo "leftover temporary files seen:   $leftovers (removed by the next load)"
echo "checks that failed:              $bad"
[ "$bad" -eq 0 ]
