#!/usr/bin/env bash
# Installs the built tree into a temporary prefix and checks what a desktop needs of it: the
# program and its helper, the supplied files where the program looks for them, a valid menu entry
# that starts the installed program, and the icon in every size of the hicolor theme.
set -euo pipefail
build_dir=$1
prefix=$(mktemp -d /tmp/solvane-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build_dir" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log"; fail "cmake --install"; }
rm -f "$prefix.log"

[ -x "$prefix/bin/solvane" ] || fail "bin/solvane missing"
[ -x "$prefix/libexec/solvane/solvane-wake-helper" ] || fail "the wake-up helper is missing"
# Where the installed program finds its supplied files: ../share/solvane from its own folder.
for f in data-cat.txt categories.txt silence.mp3 "SND-Extreme - tada.mp3"; do
  [ -f "$prefix/bin/../share/solvane/$f" ] || fail "supplied file $f missing"
done
[ ! -e "$prefix/share/solvane/skin" ] || fail "the skin is built into the program and must not be installed"

entry="$prefix/share/applications/solvane.desktop"
[ -f "$entry" ] || fail "desktop entry missing"
desktop-file-validate "$entry" || fail "desktop entry does not validate"
grep -qx "Exec=$prefix/bin/solvane" "$entry" || fail "the entry does not start the installed program: $(grep ^Exec= "$entry")"
grep -qx "Icon=solvane" "$entry" || fail "the entry names no icon"
grep -q "^Categories=.*Utility;.*Clock;" "$entry" || fail "categories"

[ -f "$prefix/share/icons/hicolor/scalable/apps/solvane.svg" ] || fail "scalable icon missing"
for size in 16 22 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/solvane.png"
  [ -f "$png" ] || fail "icon ${size}x${size} missing"
  # The PNG header holds width and height as big-endian numbers at bytes 16..23.
  dims=$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')
  expected=$(printf '%08x%08x' "$size" "$size")
  [ "$dims" = "$expected" ] || fail "icon ${size}x${size} has header $dims"
done
echo "install: all files in place"
