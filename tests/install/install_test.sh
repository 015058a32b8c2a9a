#!/usr/bin/env bash
# Installs the built tree and checks what a desktop needs of it: the program and its helper, the
# supplied files where the program looks for them, a valid menu entry that starts the installed
# program, and the icon in every size of the hicolor theme; then that removing the files of the
# install manifest, as an uninstall does, leaves nothing behind but empty folders. Both ways of
# installing elsewhere are tried: another prefix (--prefix) and a staging folder (DESTDIR) for a
# package of the configured prefix.
set -euo pipefail
build_dir=$1
work=$(mktemp -d /tmp/solvane-install.XXXXXX)
# The install writes the build folder's install_manifest.txt; the one of a real install is kept.
manifest="$build_dir/install_manifest.txt"
[ ! -e "$manifest" ] || cp -p "$manifest" "$work/kept-manifest"
restore() {
  if [ -e "$work/kept-manifest" ]; then cp -p "$work/kept-manifest" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap restore EXIT

fail() { echo "FAIL: $*"; exit 1; }
configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build_dir/CMakeCache.txt")

# check <staging folder, or nothing> <prefix>: the installed tree at <staging folder><prefix>
check() {
  local destdir=$1 final=$2
  local prefix=$destdir$final program=$final/bin/solvane
  [ -x "$prefix/bin/solvane" ] || fail "bin/solvane missing"
  [ -x "$prefix/libexec/solvane/solvane-wake-helper" ] || fail "the wake-up helper is missing"
  # Where the installed program finds its supplied files: ../share/solvane from its own folder.
  for f in data-cat.txt categories.txt silence.mp3 "SND-Extreme - tada.mp3"; do
    [ -f "$prefix/bin/../share/solvane/$f" ] || fail "supplied file $f missing"
  done
  [ ! -e "$prefix/share/solvane/skin" ] || fail "the skin is built into the program and must not be installed"

  local entry="$prefix/share/applications/solvane.desktop"
  [ -f "$entry" ] || fail "desktop entry missing"
  desktop-file-validate "$entry" || fail "desktop entry does not validate"
  grep -qxF "Exec=$program" "$entry" || fail "the entry does not start the installed program: $(grep ^Exec= "$entry")"
  grep -qx "Icon=solvane" "$entry" || fail "the entry names no icon"
  grep -q "^Categories=.*Utility;.*Clock;" "$entry" || fail "categories"

  [ -f "$prefix/share/icons/hicolor/scalable/apps/solvane.svg" ] || fail "scalable icon missing"
  local size png dims expected
  for size in 16 22 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/solvane.png"
    [ -f "$png" ] || fail "icon ${size}x${size} missing"
    # The PNG header holds width and height as big-endian numbers at bytes 16..23.
    dims=$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')
    expected=$(printf '%08x%08x' "$size" "$size")
    [ "$dims" = "$expected" ] || fail "icon ${size}x${size} has header $dims"
  done

  # Uninstall as the manifest allows: every installed file must be listed in it. The manifest
  # names the files where they run from (without the staging folder); each must lie in the prefix.
  # Its last line has no line end.
  [ -s "$manifest" ] || fail "the install wrote no manifest"
  local f left
  while IFS= read -r f || [ -n "$f" ]; do
    case $f in "$final"/*) ;; *) fail "the manifest names a file outside the prefix: $f" ;; esac
  done <"$manifest"
  while IFS= read -r f || [ -n "$f" ]; do rm -f -- "$destdir$f"; done <"$manifest"
  left=$(find "$work/prefix" "$work/stage" -mindepth 1 ! -type d 2>/dev/null || true)
  [ -z "$left" ] || fail "removing the manifest's files leaves: $left"
}

cmake --install "$build_dir" --prefix "$work/prefix" >"$work/log" 2>&1 || { cat "$work/log"; fail "cmake --install --prefix"; }
check "" "$work/prefix"

DESTDIR="$work/stage" cmake --install "$build_dir" >"$work/log" 2>&1 || { cat "$work/log"; fail "DESTDIR=... cmake --install"; }
check "$work/stage" "$configured"
echo "install: all files in place, and the manifest lists every one"
