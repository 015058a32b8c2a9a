#!/usr/bin/env bash
# Builds Solvane and its wake-up helper (installing what is missing) and starts it. The tests and
# benchmarks are left to scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh solvane solvane-wake-helper
BUILD_DIR=${BUILD_DIR:-build}

# Waking the computer from standby before the alarm needs the cap_wake_alarm capability on the
# small wake-up helper. Only root can grant it; without it Solvane says that standby with a
# timed resume is not available and never sleeps through the alarm.
helper="$BUILD_DIR/app/solvane-wake-helper"
if [ -x "$helper" ] && ! getcap "$helper" 2>/dev/null | grep -q cap_wake_alarm; then
  if [ "$(id -u)" -eq 0 ]; then
    setcap cap_wake_alarm+ep "$helper" || true
  elif command -v sudo >/dev/null; then
    echo "Granting the wake-up helper the right to wake the computer (sudo setcap):"
    sudo setcap cap_wake_alarm+ep "$helper" || echo "Not granted: standby with a timed resume stays off."
  fi
fi

echo "==> Starting Solvane"
exec "$BUILD_DIR/app/solvane" "$@"
