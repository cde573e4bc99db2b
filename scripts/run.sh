#!/usr/bin/env bash
# Installs what is needed, builds, and starts the main program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${LEXAMORE_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)"
echo "No program can be started yet: the programs are still being built."
