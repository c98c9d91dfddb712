#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every way out of the real Vadozoz_10.exe under Wine: "Esci" and Alt+F4
# save and say so; the end of the session (wineboot --end-session) saves
# without a box, with status 0, or 1 and the reason on standard error when
# the save fails; leaving a log that cannot be saved asks, Escape stays and
# "Chiudi comunque" leaves.
#   leaving.sh EXE TOOLS_DIR WORK_DIR     (exit 77: skipped, with the reason)
set -uo pipefail

name=win32_leaving
source "$(dirname "$0")/harness.sh" "$@"

start_x
saved='Il log temporaneo è stato aggiornato in c:\adif\log.ziz'

# "Esci" saves and tells; then Alt+F4 does the same.
: >"$run/expected"
for key in esci alt+F4; do
  start_program
  click_log_box
  xdotool type --delay 25 "uscita $key"
  if [ $key = esci ]; then click_esci; else xdotool key alt+F4; fi
  wait_window '^Vadozoz$' >/dev/null || fail "no message after $key"
  shown=$(box_text Vadozoz)
  [ "$shown" = "$saved" ] || fail "$key says \"$shown\""
  answer_box "$key"
  wait_exit "$key"
  printf 'uscita %s\r\n' "$key" >>"$run/expected"  # each start loads the last
  expect_bytes "$adif/log.ziz"
  echo "$name: $key saved log.ziz and said so"
done

# The end of the session, with a box of ours open: no box, status 0.
start_program
click_log_box
xdotool type --delay 25 ' fine'
click_salva  # the call sign is empty: a refusal stays open
wait_window '^Vadozoz_10$' >/dev/null || fail "no refusal box"
wineboot --end-session >/dev/null 2>&1
wait_exit 'the end of the session'
printf ' fine\r\n' >>"$run/expected"
expect_bytes "$adif/log.ziz"
echo "$name: the end of the session saved log.ziz with a box open, status 0"

# A file where the log folder goes: nothing can be saved.
rm -rf "$adif"
printf 'not a folder\r\n' >"$adif"
start_program 'the start with a file for a folder'
click_log_box
xdotool type --delay 25 'persa'
wineboot --end-session >/dev/null 2>&1
wait_exit 'the end of the session, unsaved' 1
grep -q '^Impossibile salvare il log temporaneo C:\\adif\\log.ziz: ' "$run/stderr.log" ||
  fail "standard error does not give the reason: $(cat "$run/stderr.log")"
echo "$name: the end of the session with no folder: status 1, the reason on standard error"

start_program 'the start with a file for a folder'
click_log_box
xdotool type --delay 25 'qso'
xdotool key alt+F4
wait_window '^Vadozoz$' >/dev/null || fail "no question on Alt+F4 with the log unsaved"
texts_of Vadozoz >"$run/question"
grep -q 'Impossibile salvare il log temporaneo' "$run/question" && grep -q 'Chiudere comunque?' "$run/question" &&
  grep -q 'Chiudi comunque' "$run/question" && grep -q 'Annulla' "$run/question" ||
  fail "the question is not as it should be: $(cat "$run/question")"
import -window root "$work/$name-question.png" 2>/dev/null
answer_box 'Alt+F4' '^Vadozoz$' Escape
sleep 0.5
kill -0 "$prog" 2>/dev/null || fail "Escape ended the program"
[ -n "$(xdotool search --onlyvisible --name "^${title//./\\.}\$" 2>/dev/null)" ] || fail "Escape closed the window"
xdotool windowactivate --sync "$main"
click_esci
answer_box '"Esci"' '^Vadozoz$' alt+c
wait_exit 'Chiudi comunque'
[ "$(cat "$adif")" = $'not a folder\r' ] || fail "the file in the folder's place changed"
echo "$name: leaving unsaved asked; Escape stayed, \"Chiudi comunque\" left"
echo "$name: passed"
