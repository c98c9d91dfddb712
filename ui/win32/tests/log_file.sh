#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real Vadozoz_10.exe under Wine and its log.ziz: a file of Windows-1252
# bytes with a byte-order mark, blank lines, a lone CR, a lone LF and no last
# line end shows as Unicode text and comes back from a start and "Esci" as
# the core reads it (each line end CR LF), nothing else changed; a character
# the code page cannot hold is refused with the core's message, never saved
# as "?"; a second copy on the same C:\adif is turned away with status 1.
#   log_file.sh EXE TOOLS_DIR WORK_DIR     (exit 77: skipped, with the reason)
set -uo pipefail

name=win32_log_file
source "$(dirname "$0")/harness.sh" "$@"

start_x xclip
mkdir -p "$adif"
printf '\357\273\277<CALL:5>QX1AB<EOR>\r\n\r\n\r\ncaff\350 lone cr\rlone lf\nlast' >"$run/expected"
cp "$run/expected" "$adif/log.ziz"

start_program
texts_of "$title" | grep -qF $'Edit\tï»¿<CALL:5>QX1AB<EOR>\\n\\n\\ncaffè lone cr\\nlone lf\\nlast\\n' ||
  fail "the log box does not show the file as Windows-1252 text: $(texts_of "$title" | grep CALL)"
[ "$(caption)" = '1 record presenti' ] || fail "the frame shows \"$(caption)\""
echo "$name: the Windows-1252 log shows as Unicode text in the log box"

# A second copy: the warning, status 1, and the first goes on.
first=$prog
"$program" >>"$run/program.log" 2>"$run/second.log" &
prog=$!
wait_window '^Vadozoz$' >/dev/null || fail "no warning for the second copy"
shown=$(box_text Vadozoz)
[ "$shown" = "Il log C:\\adif è già aperto in un'altra finestra di Vadozoz" ] || fail "the second copy says \"$shown\""
answer_box 'the second copy'
wait_exit 'the second copy' 1
prog=$first
kill -0 "$prog" 2>/dev/null || fail "the first copy ended"
echo "$name: a second copy showed the warning and ended with status 1"

# A character that Windows-1252 cannot hold.
xdotool windowactivate --sync "$main"
click_log_box
# By the clipboard: a key of another script is no key of this keymap.
printf 'Ж' >"$run/clip"
xclip -quiet -selection clipboard "$run/clip" >/dev/null 2>&1 &
pids+=($!)
sleep 0.3
xdotool key ctrl+v
click_esci
wait_window '^Vadozoz$' >/dev/null || fail "no question after \"Esci\" with Ж in the log"
texts_of Vadozoz | grep -qF 'il testo contiene caratteri che la codifica del sistema non può rappresentare' ||
  fail "the question does not give the reason: $(texts_of Vadozoz)"
answer_box '"Esci" with Ж' '^Vadozoz$' Escape
expect_bytes "$adif/log.ziz"
echo "$name: Ж was refused with the core's message; log.ziz unchanged"

xdotool windowactivate --sync "$main"
click_log_box
xdotool key BackSpace
click_esci
answer_box '"Esci"'
wait_exit '"Esci"'
printf '\357\273\277<CALL:5>QX1AB<EOR>\r\n\r\n\r\ncaff\350 lone cr\r\nlone lf\r\nlast\r\n\r\n' >"$run/expected"
expect_bytes "$adif/log.ziz"
echo "$name: a start and \"Esci\" gave log.ziz back with CR LF line ends, Windows-1252 bytes and the mark"
echo "$name: passed"
