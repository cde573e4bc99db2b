#!/usr/bin/env bash
# Sets Lexamore Tutor up for the current user from an install folder, then
# starts the configuration wizard when this was the user's first set-up and the
# background panel on every later run. The screen saver is started with its own
# switches (/s, /c, /p), not from here.
set -euo pipefail
install_folder=${1:?usage: start.sh INSTALL_FOLDER}

# Checked first, so that a first set-up without a display does not use up the
# wizard's run.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): cannot start Lexamore Tutor." >&2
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
