#!/usr/bin/env bash
# Sets Lexamore Tutor up for the current user from an install folder, then
# starts the configuration wizard when this was the user's first set-up and the
# background panel on every later run; exit status 1 when it cannot. The
# screen saver is started with its own switches (/s, /c, /p), not from here.
set -euo pipefail
install_folder=${1:?usage: start.sh INSTALL_FOLDER}

# The programs are X11 clients: they are started on Qt's X11 platform, also in
# a Wayland session, where XWayland gives them an X display. A Wayland socket
# alone never counts, whatever state it is in.
export QT_QPA_PLATFORM=xcb

# Seconds an X display has to answer: a stopped server or a listener that never
# answers would otherwise hold this script (and the wizard) for good.
display_answer_seconds=5

# Checked before the set-up, so that a first set-up without a display the
# programs can open a window on does not use up the wizard's run.
if [ -z "${DISPLAY:-}" ]; then
    echo "No X display (DISPLAY is not set${WAYLAND_DISPLAY:+; WAYLAND_DISPLAY=$WAYLAND_DISPLAY alone does not do}):" \
         "cannot start Lexamore Tutor, whose programs are X11 clients (under Wayland they use XWayland)." >&2
    exit 1
fi
if ! command -v xdpyinfo >/dev/null; then
    echo "xdpyinfo (Debian package x11-utils) is needed to check the display: cannot start Lexamore Tutor." >&2
    exit 1
fi
if ! timeout -k 2 "$display_answer_seconds" xdpyinfo >/dev/null 2>&1; then
    echo "The display cannot be reached (DISPLAY=$DISPLAY gives no answer within $display_answer_seconds seconds):" \
         "cannot start Lexamore Tutor." >&2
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
