#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real Vadozoz_10.exe under Wine on a screen of 800x500
# device-independent pixels (800x500 at 96 dpi, 1600x1000 at 192 dpi),
# smaller than the design at Wine's font: the window shrinks, font included,
# until it is whole on the screen, with every control whole and shown in it
# (accessible_names places), and works as ever with the mouse: "Salva"
# saves, "Genera Log" exports, "Esci" leaves. A screenshot is left in
# WORK_DIR, to be looked at.
#   small_screen.sh EXE TOOLS_DIR WORK_DIR WIDTHxHEIGHT DPI     (exit 77: skipped, with the reason)
set -uo pipefail

name=win32_small_screen
screen=${4:?usage: small_screen.sh EXE TOOLS_DIR WORK_DIR WIDTHxHEIGHT DPI}
dpi=${5:?usage: small_screen.sh EXE TOOLS_DIR WORK_DIR WIDTHxHEIGHT DPI}
source "$(dirname "$0")/harness.sh" "$@"

start_x
set_dpi "$dpi"
start_program
tool accessible_names places >"$run/places" ||
  fail "on $screen at $dpi dpi the window or a control is not whole on the screen:
$(cat "$run/places")"
eval "$(xdotool getwindowgeometry --shell "$main")"
# Shrunk no more than it needs: most of the screen's width is used.
[ "$WIDTH" -gt $((${screen%x*} * 80 / 100)) ] || fail "on $screen at $dpi dpi the window is only ${WIDTH}x$HEIGHT"
sleep 1  # painted, for the screenshot
import -window root "$work/$name-$screen-${dpi}dpi.png" 2>/dev/null
[ "$(tool accessible_names focus)" = Text1 ] || fail "the focus starts in $(tool accessible_names focus)"
tool accessible_names >"$run/names" || fail "a screen reader reads: $(cat "$run/names")"
echo "$name: on $screen at $dpi dpi the window is ${WIDTH}x$HEIGHT, whole on the screen with every control (screenshot: $work/$name-$screen-${dpi}dpi.png)"

type_contact IK1SML
click_salva
wait_records 1
click_genera_log
answer_box '"Genera Log"'
ls "$adif"/log_*.adi >/dev/null 2>&1 || fail "\"Genera Log\" wrote no .adi file"
click_esci
wait_exit '"Esci" with an empty log'
echo "$name: \"Salva\", \"Genera Log\" and \"Esci\" worked with the mouse"
echo "$name: passed"
