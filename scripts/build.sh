#!/usr/bin/env bash
# Installs what is missing, configures and builds Solvane into build/ (or $BUILD_DIR): the given
# targets, or everything (the program, its tests and benchmarks) when none is given.
#   bash scripts/build.sh [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  echo "==> Configuring the build in $BUILD_DIR/"
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
fi
if [ $# -gt 0 ]; then
  echo "==> Building $* in $BUILD_DIR/"
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target "$@"
else
  echo "==> Building the program, its tests and benchmarks in $BUILD_DIR/"
  cmake --build "$BUILD_DIR" -j "$(nproc)"
fi
