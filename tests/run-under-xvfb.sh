#!/usr/bin/env bash
# Runs one command against a private Xvfb server, so that X tests can run side by
# side. -noreset keeps the server (pointer, window ids) stable between clients.
set -euo pipefail
dir=$(mktemp -d)
xpid=
cleanup() {
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${LEXAMORE_XVFB_SCREEN:-1920x1080x24}" \
    3>"$dir/display" 2>"$dir/xvfb.log" &
xpid=$!
for _ in $(seq 200); do
    [ -s "$dir/display" ] && break
    sleep 0.05
done
if [ ! -s "$dir/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$dir/display")"
export QT_QPA_PLATFORM=xcb
# The private server has no desktop: Qt's own theme and dialogs, whatever
# desktop the tests were started from.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION QT_QPA_PLATFORMTHEME
"$@"
