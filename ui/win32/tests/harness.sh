# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Windows end-to-end scripts: the end-to-end harness of the
# Linux window (a private X display, openbox, xdotool), with the real
# Vadozoz_10.exe under Wine in a Wine prefix of the test's own, whose C:
# drive holds the log folder. The caller sets `name` (and `screen`), then
# sources this with its arguments: the exe, the folder of the test
# programs, the folder for screenshots. Then it calls start_x.
exe=${1:?usage: $name.sh EXE TOOLS_DIR WORK_DIR}
tools=${2:?usage: $name.sh EXE TOOLS_DIR WORK_DIR}
work=${3:?usage: $name.sh EXE TOOLS_DIR WORK_DIR}
e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../tests/e2e" && pwd)
here=$e2e
source "$e2e/harness.sh"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

command -v wine >/dev/null || skip "Wine is not installed (scripts/install-deps windows installs it)"

# Each test's prefix is a copy of one set up once per build (by
# cmake/wine-run, as the core's tests use): files linked, the registry
# copied, so that nothing a test does reaches another.
template=${VADOZOZ_WINE_PREFIX:-$work/wine-prefix}
"$here/../../../cmake/wine-run" "$template" cmd /c exit >/dev/null 2>"$run/wine-setup.log" ||
  fail "the Wine prefix could not be set up: $(cat "$run/wine-setup.log")"
prefix="$run/prefix"
cp -al "$template" "$prefix"
for file in "$prefix"/*.reg; do cp --remove-destination "$template/${file##*/}" "$file"; done
rm -f "$prefix/.lock"
adif="$prefix/drive_c/adif"

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine_locale=${VADOZOZ_WINE_LOCALE:-en_US.UTF-8}
# The harness starts "$program": Wine running the exe, whose process ends
# when the program does, with its exit status.
program="$run/Vadozoz_10"
printf '#!/bin/sh\nLC_ALL=%s exec wine "%s"\n' "$wine_locale" "$exe" >"$program"
chmod +x "$program"

wine_cleanup() {
  wineserver -k 2>/dev/null
  cleanup
}
trap wine_cleanup EXIT

# A test program of ours in the same prefix, seeing the same windows.
tool() { LC_ALL=$wine_locale wine "$tools/$1.exe" "${@:2}" 2>>"$run/tool.log" | tr -d '\r'; }

# The text of the first control of class $2 in the window titled $1, or the
# whole list without $2.
texts_of() { tool window_texts "$1"; }
caption() { texts_of "$title" | awk -F'\t' '$1 == "Button" && / record presenti$/ { print $2 }'; }
box_text() { texts_of "$1" | awk -F'\t' '$1 == "Static" && $2 != "" { print $2 }'; }

# Sets Wine's screen density (Windows' LogPixels) for the next start.
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 &&
    wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
    fail "could not set LogPixels to $1"
  wineserver -w
}
