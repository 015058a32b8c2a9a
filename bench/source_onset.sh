#!/usr/bin/env bash
# Measures how long a folder playlist, a CD image and a local stream take from the start of
# the alarm (Jouer) to the sound server (median of several), on
# the private PulseAudio daemon of the tests; includes parec's ~20 ms capture latency.
# A measure, not a test: nothing passes or fails.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
[ -d "$BUILD_DIR" ] || bash scripts/build.sh
cmake --build "$BUILD_DIR" --target source_onset_bench >/dev/null
# shellcheck source=scripts/test-env.sh
source scripts/test-env.sh
trap solvane_test_env_stop EXIT
"$BUILD_DIR/bench/source_onset_bench" "$@"
