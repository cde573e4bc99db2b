#!/usr/bin/env bash
# Sets Lexamore Tutor up for the current user from an install folder, then
# starts the configuration wizard when this was the user's first set-up and the
# background panel on every later run. The screen saver is started with its own
# switches (/s, /c, /p), not from here.
set -euo pipefail
install_folder=${1:?usage: start.sh INSTALL_FOLDER}

# Whether the programs can reach a display: the X display answers (a stale
# DISPLAY after a login, an SSH session or an autostart before X is ready does
# not), or the Wayland display's socket is there.
display_reachable() {
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        return 0
    fi
    if [ -n "${WAYLAND_DISPLAY:-}" ]; then
        local socket=$WAYLAND_DISPLAY
        case $socket in
            /*) ;;
            *) socket="${XDG_RUNTIME_DIR:-/nonexistent}/$socket" ;;
        esac
        [ -S "$socket" ] && return 0
    fi
    return 1
}

# Checked first, so that a first set-up without a display does not use up the
# wizard's run.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): cannot start Lexamore Tutor." >&2
    exit 1
fi
if ! display_reachable; then
    if [ -n "${DISPLAY:-}" ] && ! command -v xdpyinfo >/dev/null; then
        echo "xdpyinfo (Debian package x11-utils) is needed to check the display: cannot start Lexamore Tutor." >&2
    else
        echo "The display cannot be reached (DISPLAY=${DISPLAY:-}, WAYLAND_DISPLAY=${WAYLAND_DISPLAY:-}):" \
             "cannot start Lexamore Tutor." >&2
    fi
    exit 1
fi

status=0
"$install_folder/lexamore-setup" || status=$?
case $status in
    0) program=LxBackgroundPanel; what="The background panel" ;;
    3) program=LxWizard; what="The configuration wizard" ;;
    *) exit "$status" ;;
esac
if [ ! -x "$install_folder/$program" ]; then
    echo "$what is not installed: $install_folder/$program is missing." >&2
    exit 1
fi
exec "$install_folder/$program"
