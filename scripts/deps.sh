#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Solvane.
# Idempotent: when every package is present it only checks and returns.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config git clang-format
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev qt6-qpa-plugins libqt6svg6
  libasound2-dev libcdio-dev libx11-dev libxtst-dev libgstreamer1.0-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # runtime: playback through GStreamer, MIDI through fluidsynth
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-libav gstreamer1.0-pulseaudio gstreamer1.0-alsa
  libasound2-plugins timgm6mb-soundfont
  # sound composition and the test environment
  sox libsox-fmt-mp3 lame
  pulseaudio pulseaudio-utils dbus dbus-x11 python3-dbusmock
  # cap_wake_alarm for the wake-up helper (setcap), and capsh for its tests
  libcap2-bin
  xvfb xauth x11-utils x11-xserver-utils xdotool trayer
  # the accessibility bus the end-to-end tests drive the program through, and the menu entry's check
  at-spi2-core python3-pyatspi desktop-file-utils
  # the desktop's lock setting the screen-lock check reads
  libglib2.0-bin
)

# One question to dpkg for all of them; a package it does not know is missing too.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '/ install ok installed$/ { print $1 }') || true
missing=()
for p in "${packages[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Solvane needs these packages; as root run:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  SUDO=(sudo)
fi
echo "==> Installing what is missing with apt-get${SUDO:+ through sudo}: ${missing[*]}"
# sudo keeps no environment of ours, so the non-interactive front end is passed through env.
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "==> Installed the missing packages"
