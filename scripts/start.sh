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
display_status=0
display_said=$(timeout -k 2 "$display_answer_seconds" xdpyinfo 2>&1 >/dev/null) || display_status=$?
display_said=${display_said//$'\n'/ }
if [ "$display_status" -eq 124 ] || [ "$display_status" -eq 137 ]; then
    echo "The display cannot be reached (DISPLAY=$DISPLAY gives no answer within $display_answer_seconds seconds):" \
         "cannot start Lexamore Tutor." >&2
    exit 1
elif [ "$display_status" -ne 0 ]; then
    # No server there, or one that refused or closed the connection at once.
    echo "The display cannot be reached (DISPLAY=$DISPLAY refused or closed the connection${display_said:+: $display_said}):" \
         "cannot start Lexamore Tutor." >&2
    exit 1
fi

# The programs this script may start, checked before the set-up for the same
# reason: a first set-up whose wizard is missing would be used up.
for program in lexamore-setup:"The set-up" LxWizard:"The configuration wizard" \
               LxBackgroundPanel:"The background panel"; do
    if [ ! -x "$install_folder/${program%%:*}" ]; then
        echo "${program#*:} is not installed: $install_folder/${program%%:*} is missing: cannot start Lexamore Tutor." >&2
        exit 1
    fi
done

status=0
"$install_folder/lexamore-setup" || status=$?
case $status in
    0) exec "$install_folder/LxBackgroundPanel" ;;
    3) exec "$install_folder/LxWizard" ;;
    *) exit "$status" ;;
esac
