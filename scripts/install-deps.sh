#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, run and test.
# Idempotent and quick when everything is present; works as root or via sudo.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-gtk-platformtheme
    libsqlite3-0 libsqlite3-dev
    libjpeg62-turbo-dev
    libespeak-ng1 libespeak-ng-dev espeak-ng-data
    fonts-dejavu-core fonts-liberation2 libfontconfig-dev
    xdg-utils libqt6svg6
    libxcb1-dev libx11-dev libxcb-screensaver0-dev libxcb-damage0-dev libsm-dev libice-dev
    libsqlitecpp-dev
    desktop-file-utils shared-mime-info libglib2.0-bin
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    xvfb xauth xdotool x11-utils x11-xserver-utils trayer openbox xfwm4 icewm
    dbus-daemon
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "Missing packages (${missing[*]}) and neither root nor sudo to install them." >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
