#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real Vadozoz_10.exe under Wine at 96 and 192 dots per inch (Windows'
# LogPixels): the window is at least the design's size at that density and
# centred on the screen, the focus starts in the call sign, Tab follows the
# table's order, and a screen reader reads every control's name and the
# record count on the log box (accessible_names). Then the same with larger
# text. A screenshot of each is left in WORK_DIR, to be looked at.
#   display.sh EXE TOOLS_DIR WORK_DIR     (exit 77: skipped, with the reason)
set -uo pipefail

name=win32_display
screen=2560x1440
source "$(dirname "$0")/harness.sh" "$@"

start_x
cycle='Text1 Combo1 Combo2 Combo3 Text2 Text3 Combo4 Combo5 Command1 Command2 Text4 Command4 Picture1 Text1'
for dpi in 96 192; do
  set_dpi "$dpi"
  start_program
  eval "$(xdotool getwindowgeometry --shell "$main")"
  [ "$WIDTH" -ge $((865 * dpi / 96)) ] && [ "$HEIGHT" -ge $((256 * dpi / 96)) ] ||
    fail "at $dpi dpi the window is ${WIDTH}x$HEIGHT, smaller than the design"
  centre_x=$((X + WIDTH / 2)) centre_y=$((Y + HEIGHT / 2))
  [ "$centre_x" -ge 1230 ] && [ "$centre_x" -le 1330 ] && [ "$centre_y" -ge 670 ] && [ "$centre_y" -le 770 ] ||
    fail "at $dpi dpi the window is not centred: ${WIDTH}x$HEIGHT at $X,$Y"
  sleep 1  # painted, for the screenshot
  import -window root "$work/$name-${dpi}dpi.png" 2>/dev/null
  [ "$(tool accessible_names focus)" = Text1 ] || fail "at $dpi dpi the focus starts in $(tool accessible_names focus)"
  visited=Text1
  for _ in $(seq 13); do
    xdotool key Tab
    sleep 0.1
    visited+=" $(tool accessible_names focus)"
  done
  [ "$visited" = "$cycle" ] || fail "at $dpi dpi Tab visits $visited"
  tool accessible_names >"$run/names" || fail "at $dpi dpi a screen reader reads: $(cat "$run/names")"
  echo "$name: at $dpi dpi the window is ${WIDTH}x$HEIGHT and centred, the focus starts in Text1, Tab follows the table, every name is read (screenshot: $work/$name-${dpi}dpi.png)"
  xdotool windowactivate --sync "$main"
  click_esci
  wait_exit '"Esci"'
done
# Larger text: Windows' message font 26 pixels high at 96 dpi (about 20
# points, more than twice Wine's own); the window grows with it.
set_dpi 96
tool message_font 26 || fail "could not set the message font"
wineserver -w
start_program
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH" -ge $((865 * 2)) ] || fail "with larger text the window is only ${WIDTH}x$HEIGHT"
sleep 1
import -window root "$work/$name-large-text.png" 2>/dev/null
tool accessible_names >"$run/names" || fail "with larger text a screen reader reads: $(cat "$run/names")"
echo "$name: with larger text the window is ${WIDTH}x$HEIGHT (screenshot: $work/$name-large-text.png)"
xdotool windowactivate --sync "$main"
click_esci
wait_exit '"Esci"'
echo "$name: passed"
