#!/usr/bin/env bash
# Installs what is needed, builds, installs into ./prefix, sets Lexamore Tutor
# up for the current user and starts the screen saver.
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
"$install_folder/lexamore-setup"

saver=$install_folder/Lexamore_Tutor_Screensaver
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): cannot start the screen saver." >&2
    exit 1
fi
if [ ! -x "$saver" ]; then
    echo "The screen saver is not built yet: $saver is missing." >&2
    exit 1
fi
exec "$saver" /s
