#!/usr/bin/env bash
# Builds Solvane and its tests (installing what is missing), starts the private test services
# and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}

# shellcheck source=scripts/test-env.sh
source scripts/test-env.sh

cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" "$@"
