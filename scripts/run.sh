#!/usr/bin/env bash
# Installs what is needed, builds, installs into ./prefix, sets Lexamore Tutor
# up for the current user and starts the wizard on the first run, the
# background panel on later runs (scripts/start.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${LEXAMORE_BUILD_DIR:-build}
prefix=$PWD/prefix
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)"
cmake --install "$build" --prefix "$prefix" >/dev/null
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
install_folder=$prefix/${libdir:-lib}/lexamore
exec scripts/start.sh "$install_folder"
