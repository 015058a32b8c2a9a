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

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
