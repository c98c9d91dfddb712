#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program ended every way a desktop ends it, with keys typed on a
# German keymap through the X server: SIGTERM and SIGHUP after typing in the
# log box (one of them while a message box is open) save it and end with
# status 0; a save that fails ends with status 1 and the reason on standard
# error; leaving after a failed save asks, and both answers do what they
# say. On the way, Alt+S types nothing and AltGr+Q, AltGr+E type "@", "€".
#   leaving.sh PROGRAM WORK_DIR     (exit 77: skipped, with the reason)
set -uo pipefail

program=${1:?usage: leaving.sh PROGRAM WORK_DIR}
work=${2:?usage: leaving.sh PROGRAM WORK_DIR}
here=$(cd "$(dirname "$0")" && pwd)
name=e2e_leaving
source "$here/harness.sh"

start_x setxkbmap
# A keymap with a third level: AltGr is ISO_Level3_Shift there.
setxkbmap de || skip "setxkbmap cannot load the German keymap (xkb-data missing?)"

# Run 1: a contact whose call sign got an Alt+S, a note with AltGr keys; SIGTERM.
start_program
xdotool type --delay 25 dl1xy
xdotool key alt+s
type_contact z 7 Marzo 2015 9:05 57 20m CW  # the call sign's last letter, then day ... mode
click_salva
wait_records 1
click_log_box
xdotool type --delay 25 'nota '
xdotool key alt+s ISO_Level3_Shift+q ISO_Level3_Shift+e alt+shift+x
settle 'typing in the log box'
kill -TERM "$prog"
wait_exit SIGTERM
{ record DL1XYZ 20150307 0905 20m CW 57; printf 'nota @\342\202\254\r\n'; } >"$run/expected"
expect_bytes "$adif/log.ziz"
echo "$name: run 1: Alt+S typed nothing, AltGr typed @ and €; SIGTERM saved log.ziz, status 0"

# Run 2: SIGHUP while a message box is open.
start_program
click_log_box
xdotool type --delay 25 '73'
click_salva  # the call sign is empty: a box opens and stays open
wait_window '^Vadozoz_10$' >/dev/null || fail "no refusal box"
kill -HUP "$prog"
wait_exit 'SIGHUP with a box open'
{ record DL1XYZ 20150307 0905 20m CW 57; printf 'nota @\342\202\254\r\n73\r\n'; } >"$run/expected"
expect_bytes "$adif/log.ziz"
echo "$name: run 2: SIGHUP with a message box open saved log.ziz, status 0"

# Run 3: a file where the log folder goes; SIGTERM cannot save.
rm -rf "$adif"
printf 'not a folder\n' >"$adif"
start_program 'the start with a file for a folder'
click_log_box
xdotool type --delay 25 'persa'
settle 'typing in the log box'
kill -TERM "$prog"
wait_exit 'SIGTERM with no folder' 1
grep -qxF "Impossibile salvare il log temporaneo $adif/log.ziz: Not a directory" "$run/stderr.log" ||
  fail "standard error does not give the reason: $(cat "$run/stderr.log")"
[ "$(cat "$adif")" = 'not a folder' ] || fail "the file in the folder's place changed"
echo "$name: run 3: SIGTERM with no folder: status 1, the reason on standard error"

# Run 4: leaving with the log unsaved asks; Annulla stays, Chiudi comunque leaves.
start_program 'the start with a file for a folder'
click_log_box
xdotool type --delay 25 'qso'
xdotool key alt+F4
box=$(wait_window '^Vadozoz$') || fail "no box on Alt+F4 with the log unsaved"
command -v import >/dev/null && import -window root "$work/$name-box.png" 2>/dev/null
answer_box 'Alt+F4' '^Vadozoz$' Escape
sleep 0.5
kill -0 "$prog" 2>/dev/null || fail "Annulla ended the program"
[ -n "$(xdotool search --onlyvisible --name "^${title//./\\.}\$" 2>/dev/null)" ] || fail "Annulla closed the window"
xdotool windowactivate --sync "$main"
click_esci
answer_box '"Esci"' '^Vadozoz$' alt+c
wait_exit 'Chiudi comunque'
[ "$(cat "$adif")" = 'not a folder' ] || fail "the file in the folder's place changed"
echo "$name: run 4: the box on Alt+F4 and \"Esci\": Escape kept the window, Alt+C ended the program"
echo "$name: passed"
