#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# test-package.sh [BUILD_DIR]
# Builds the Debian package with `make package`, checks it with lintian,
# installs it with apt-get, starts the installed program from its menu entry
# under Xvfb, closes it, purges the package and checks that nothing of it is
# left. Installed, its dependencies must bring Qt's platform plugins for X11
# and for Wayland. Needs root (or sudo), apt-get, lintian, Xvfb, openbox and xdotool; it
# changes this system's packages, which is why it is not part of `make test`.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
title='Vadozoz v1.0 by Vuradar'

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "test-package: run as root or install sudo" >&2; exit 1; }
  sudo=(sudo)
fi
for tool in apt-get dpkg dpkg-deb lintian readelf man xvfb-run openbox xdotool xprop timeout; do
  command -v "$tool" >/dev/null 2>&1 || { echo "test-package: $tool is not installed (make deps)" >&2; exit 1; }
done
if dpkg-query -W -f='${Status}' vadozoz 2>/dev/null | grep -q 'install ok installed'; then
  echo "test-package: vadozoz is already installed; this test would remove it." >&2
  echo "test-package: remove it first: apt-get remove --purge vadozoz" >&2
  exit 1
fi

work=$(mktemp -d)
installed=0
cleanup() {
  if [ $installed -eq 1 ]; then
    echo "test-package: removing the package after the failure"
    "${sudo[@]}" apt-get remove --purge -y -qq vadozoz >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
step() { echo; echo "== $*"; }
die() { echo "FAIL: $*" >&2; exit 1; }

step "make package"
make -C "$root" --no-print-directory package BUILD="$build"
# The release that CHANGELOG.md names last, which the package must carry.
version=$(sed -n 's/^## \([^ ]*\) (.*/\1/p' "$root/CHANGELOG.md" | head -1)
deb=$build/vadozoz_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || die "$deb was not built"

step "package fields"
dpkg-deb -f "$deb" Package Version Section Depends
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || die "the package version is not $version"
[ "$(dpkg-deb -f "$deb" Section)" = hamradio ] || die "the package section is not hamradio"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6core6 libqt6widgets6; do
  [[ $depends == *"$lib "* || $depends == *"$lib," || $depends == *"$lib" ]] ||
    die "Depends lacks $lib: dpkg-shlibdeps did not run"
done

step "lintian"
# Any error or warning fails, and so do the informational tags of the
# hardening and stripping the build promises. (hardening-no-fortify-functions
# is not among them: it only says that no call site of the program has a
# buffer size the compiler knows, which _FORTIFY_SOURCE needs to act.)
rc=0
report=$(lintian --display-info --tag-display-limit 0 --fail-on error,warning "$deb" 2>"$work/lintian.err") || rc=$?
grep -v 'root privileges' "$work/lintian.err" >&2 || true
[ -n "$report" ] && printf '%s\n' "$report"
[ $rc -eq 0 ] || [ $rc -eq 2 ] || die "lintian could not check the package (exit $rc)"
! grep -Eq '^[EW]: ' <<<"$report" || die "lintian reports errors or warnings"
for tag in hardening-no-pie hardening-no-relro hardening-no-bindnow binary-has-unneeded-section \
           unstripped-binary-or-object; do
  ! grep -q ": $tag " <<<"$report" || die "lintian: $tag"
done
dpkg-deb -x "$deb" "$work/unpacked"
symbols=$(readelf --dyn-syms -W "$work/unpacked/usr/bin/vadozoz")
grep -q ' __stack_chk_fail' <<<"$symbols" || die "usr/bin/vadozoz was built without the stack protector"
echo "lintian: no error or warning; PIE, RELRO, BIND_NOW, stack protector, stripped"

# Which of the package's paths are there before it, so that the shared
# folders (/usr/share/icons/...) are not taken for leftovers afterwards.
mapfile -t paths < <(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | grep -v '^$')
preexisting=()
for p in "${paths[@]}"; do
  if [ -e "$p" ]; then preexisting+=("$p"); fi
done
is_preexisting() { local q; for q in "${preexisting[@]}"; do [ "$q" = "$1" ] && return 0; done; return 1; }

step "apt-get install $deb"
installed=1
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"
mapfile -t listed < <(dpkg -L vadozoz)
printf '%s\n' "${listed[@]}"
for f in /usr/bin/vadozoz /usr/share/applications/vadozoz.desktop \
         /usr/share/metainfo/org.vadozoz.Vadozoz.metainfo.xml /usr/share/man/man1/vadozoz.1.gz \
         /usr/share/doc/vadozoz/copyright /usr/share/doc/vadozoz/changelog.gz \
         /usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/vadozoz.png; do
  [ -f "$f" ] || die "$f is not installed"
  printf '%s\n' "${listed[@]}" | grep -qx "$f" || die "dpkg -L does not list $f"
done
[ "$(man -w vadozoz 2>/dev/null)" = /usr/share/man/man1/vadozoz.1.gz ] ||
  die "man vadozoz does not find the installed manual page"
if command -v desktop-file-validate >/dev/null 2>&1; then
  out=$(desktop-file-validate /usr/share/applications/vadozoz.desktop 2>&1) || true
  [ -z "$out" ] || die "the installed desktop entry: $out"
fi
# The hicolor trigger rebuilds the icon cache where the cache is kept.
cache=/usr/share/icons/hicolor/icon-theme.cache
if [ -f "$cache" ]; then
  grep -q vadozoz "$cache" || die "the icon cache was not refreshed with the vadozoz icon"
  echo "icon cache lists vadozoz"
fi

step "Qt's platform plugins for X11 and Wayland, from the package's dependencies"
# Every package the installed vadozoz depends on, directly or not (of
# alternatives, those installed), and the platform plugins they hold.
declare -A seen=()
queue=(vadozoz)
while [ ${#queue[@]} -gt 0 ]; do
  pkg=${queue[0]} queue=("${queue[@]:1}")
  [ -n "${seen[$pkg]:-}" ] && continue
  seen[$pkg]=1
  for dep in $(dpkg-query -W -f='${Depends},${Pre-Depends}' "$pkg" 2>/dev/null |
               tr ',|' '\n\n' | sed 's/([^)]*)//; s/:any//; s/^ *//; s/ *$//' | grep .); do
    dpkg-query -W -f='${Status}' "$dep" 2>/dev/null | grep -q 'install ok installed' && queue+=("$dep")
  done
done
plugins=$(for pkg in "${!seen[@]}"; do dpkg -L "$pkg"; done | grep '/qt6/plugins/platforms/lib.*\.so$' | sort -u)
printf '%s\n' "$plugins"
grep -q '/libqxcb\.so$' <<<"$plugins" || die "no dependency of the package brings Qt's X11 platform plugin"
grep -q '/libqwayland-[a-z]*\.so$' <<<"$plugins" || die "no dependency of the package brings Qt's Wayland platform plugin"
echo "the dependencies bring Qt's X11 (xcb) and Wayland platform plugins (${#seen[@]} packages)"

step "start the menu entry's command under Xvfb"
exec_cmd=$(sed -n 's/^Exec=//p' /usr/share/applications/vadozoz.desktop | head -1)
home=$work/home
mkdir -p "$home/adif" "$work/xdg"
chmod 700 "$work/xdg"
# A log from an earlier run: leaving saves it again and says so in a box.
record='<CALL:6>QX1ABC<QSO_DATE:8:D>20150305<TIME_ON:4>0905<BAND:3>20m<MODE:3>SSB<RST_SENT:2>59<EOR>'
printf '%s\r\n' "$record" >"$home/adif/log.ziz"
cp "$home/adif/log.ziz" "$work/log.before"
inode_before=$(stat -c %i "$home/adif/log.ziz")

export exec_cmd home title work
xvfb-run -a -s '-screen 0 1280x1024x24' bash -c '
  set -euo pipefail
  openbox >"$work/openbox.log" 2>&1 &
  wm=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$work/xdg" \
      DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" $exec_cmd >"$work/app.log" 2>&1 &
  app=$!
  win=$(timeout 30 xdotool search --sync --onlyvisible --name "^${title}\$" | head -1) ||
    { echo "FAIL: no window titled \"$title\" within 30 s"; kill $app $wm 2>/dev/null; exit 1; }
  echo "window $win: $(xdotool getwindowname "$win")"
  # Alt+F4 through the window manager, as a user closes it.
  xdotool windowactivate --sync "$win" key --clearmodifiers alt+F4
  # --onlyvisible: the hidden Qt leader window is named "vadozoz", and the
  # search ignores case.
  box=$(timeout 30 xdotool search --sync --onlyvisible --name "^Vadozoz\$" | head -1) ||
    { echo "FAIL: closing showed no box titled \"Vadozoz\""; kill $app $wm 2>/dev/null; exit 1; }
  echo "box $box: $(xdotool getwindowname "$box")"
  xdotool windowactivate --sync "$box" key --clearmodifiers Return
  for _ in $(seq 100); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
  if kill -0 $app 2>/dev/null; then
    echo "FAIL: the program is still running 10 s after the box was closed"
    kill $app $wm 2>/dev/null; exit 1
  fi
  rc=0; wait $app || rc=$?
  kill $wm 2>/dev/null || true
  [ $rc -eq 0 ] || { echo "FAIL: the program exited $rc"; cat "$work/app.log"; exit 1; }
  echo "the program closed and exited 0"
' || die "the installed program did not start and close as a user sees it"
# The box said the log was saved; the record read at the start must be in it.
cmp -s -n "$(stat -c %s "$work/log.before")" "$work/log.before" "$home/adif/log.ziz" ||
  die "log.ziz no longer starts with the record the program loaded"
# Saving replaces the file by a rename, so a saved log.ziz is a new inode.
[ "$(stat -c %i "$home/adif/log.ziz")" != "$inode_before" ] ||
  die "log.ziz was not written when the program was closed"
echo "log.ziz was saved again on closing and still holds the record"

step "apt-get remove --purge -y vadozoz"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -qq vadozoz
installed=0
if dpkg-query -W -f='${Status}' vadozoz 2>/dev/null | grep -q 'installed'; then
  die "dpkg still knows vadozoz: $(dpkg-query -W -f='${Status}' vadozoz)"
fi
left=()
for p in "${listed[@]}" "${paths[@]}"; do
  if [ "$p" != /. ] && [ -e "$p" ] && ! is_preexisting "$p"; then left+=("$p"); fi
done
[ ${#left[@]} -eq 0 ] || die "left behind: ${left[*]}"
if [ -f "$cache" ] && grep -q vadozoz "$cache"; then
  die "the icon cache still lists vadozoz"
fi
if command -v vadozoz >/dev/null 2>&1; then die "vadozoz is still on PATH: $(command -v vadozoz)"; fi
echo
echo "PASS: package built, installed, started, closed and purged without leftovers"
