#!/usr/bin/env bash
# Builds the tests with the address and undefined-behaviour sanitizers and runs
# them all: a memory error, a leak of our own or undefined behaviour fails the
# test it happens in (in the test itself or in a program it starts).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${LEXAMORE_SANITIZE_BUILD_DIR:-build-asan}
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXAMORE_BUILD_BENCH=OFF \
    "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags"
cmake --build "$build" --parallel "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Where no session bus runs, libdbus tries to start one: it forks from Qt's
# D-Bus thread and allocates in the child, which can hang there for good on the
# sanitizer's allocator lock. An address that answers nothing gives the same
# "no session bus" at once.
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent/lexamore-no-session-bus}
ctest --test-dir "$build" --parallel "$(nproc)" --output-on-failure --timeout 1200
