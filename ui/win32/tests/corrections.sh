#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real Vadozoz_10.exe under Wine, corrected with keys as an operator
# corrects a contact: at start the caret stands at the end of the log;
# characters typed, deleted, cut and pasted in the middle of a record land
# there, together, in the box and in log.ziz after the quiet save; the
# call-sign box keeps a character typed in the middle there, in capitals,
# and Ctrl+A and typing replace the whole call sign; Salva after a note with
# no line end puts the record on a line of its own, and the caret at the end;
# "Genera Log" with a length a reader would misread asks first, "Annulla"
# changes nothing, "Correggi e genera" sets it right in one edit that Ctrl+Z
# takes back, and exports.
#   corrections.sh EXE TOOLS_DIR WORK_DIR     (exit 77: skipped, with the reason)
set -uo pipefail

name=win32_corrections
source "$(dirname "$0")/harness.sh" "$@"

start_x
mkdir -p "$adif"
{ record IK1ABC 20150307 0905 20m CW 57; record IZ2XYZ 20161231 2359 160m SSB 599; } >"$adif/log.ziz"

# The log box's text as log.ziz holds it once the quiet save has run.
expect_saved() {
  for _ in $(seq 50); do cmp -s "$adif/log.ziz" "$run/expected" && break; sleep 0.1; done
  expect_bytes "$adif/log.ziz"
}
call_sign() { texts_of "$title" | awk -F'\t' '$1 == "Edit" { print $2; exit }'; }

start_program
# Into the log box by the keyboard: Tab keeps the caret where the start put it.
xdotool key shift+Tab shift+Tab shift+Tab
xdotool type --delay 25 'x'
{ record IK1ABC 20150307 0905 20m CW 57; record IZ2XYZ 20161231 2359 160m SSB 599; printf 'x\r\n'; } >"$run/expected"
expect_saved
echo "$name: at start the caret stands at the end of the log"

# In the middle of the first record, after "<CALL:6>IK1AB": two characters,
# Backspace, Delete, a cut and a paste, each landing where the caret is.
xdotool key ctrl+Home
xdotool key --repeat 13 --delay 10 Right
xdotool type --delay 50 'xy'
xdotool key BackSpace Delete          # "y", then the "C"
xdotool key shift+Left ctrl+x         # the "x" cut
xdotool key Left Left ctrl+v          # and pasted after "IK1"
line1=$(record IK1ABC 20150307 0905 20m CW 57)  # CR kept, LF taken by $( )
{ printf '%s\n' "${line1/IK1ABC/IK1xAB}"; record IZ2XYZ 20161231 2359 160m SSB 599; printf 'x\r\n'; } >"$run/expected"
expect_saved
echo "$name: typed, deleted, cut and pasted in the middle of a record, each where the caret was"

# The call-sign box: a character typed in the middle stays there, in capitals.
click 288 66
xdotool key End shift+Home
xdotool type --delay 50 'qx1abc'
xdotool key Home Right Right
xdotool type --delay 50 'zy'
[ "$(call_sign)" = 'QXZY1ABC' ] || fail "typed in the middle of the call sign: \"$(call_sign)\""
xdotool key ctrl+a
xdotool type --delay 50 'qx2z'
[ "$(call_sign)" = 'QX2Z' ] || fail "Ctrl+A and typing gave the call sign \"$(call_sign)\""
echo "$name: the call sign takes a character in the middle in capitals; Ctrl+A and typing replace it"

# Salva after the note "x" typed with no line end: a line of its own, and the
# caret at the end, where the next key lands.
click_salva
wait_records 3
# The date and time are the start's presets.
sed -n 4p "$adif/log.ziz" | grep -q '^<CALL:4>QX2Z<QSO_DATE:8:D>[0-9]\{8\}<TIME_ON:4>[0-9]\{4\}<BAND:3>10m<MODE:3>SSB<RST_SENT:2>59<EOR>' ||
  fail "the record after the note is not a line of its own: $(tr '\r' '|' <"$adif/log.ziz")"
xdotool key Tab Tab
xdotool type --delay 25 'k'
head -c -2 "$adif/log.ziz" >"$run/expected"
printf 'k\r\n' >>"$run/expected"
expect_saved
echo "$name: Salva after a note put the record on a line of its own and the caret at the end"

# A length the correction left wrong: "<CALL:6>IK1xAB" becomes "IK1xABC" by hand.
xdotool key ctrl+Home
xdotool key --repeat 14 --delay 10 Right
xdotool type --delay 50 'C'
for _ in $(seq 50); do grep -q 'IK1xABC<' "$adif/log.ziz" && break; sleep 0.1; done
cp "$adif/log.ziz" "$run/before"
folder_before=$(cd "$adif" && ls -la --time-style=+%s . | sort)
click_genera_log
wait_window '^Vadozoz$' >/dev/null || fail "no question from \"Genera Log\""
texts_of Vadozoz >"$run/question"
grep -qF 'riga 1: <CALL:6>IK1xABC viene letto come "IK1xAB"' "$run/question" ||
  fail "the question does not name the wrong length: $(cat "$run/question")"
answer_box '"Genera Log"' '^Vadozoz$' Escape
cmp -s "$adif/log.ziz" "$run/before" || fail "Annulla changed log.ziz"
[ "$(cd "$adif" && ls -la --time-style=+%s . | sort)" = "$folder_before" ] || fail "Annulla changed the folder"
echo "$name: \"Genera Log\" named the wrong length; Annulla left log.ziz and the folder as they were"

# "Correggi e genera" with a save that fails: the length is set right in the
# box all the same, and Ctrl+Z there takes it back, as one edit.
rm "$adif/log.ziz"
mkdir "$adif/log.ziz"
click_genera_log
question=$(wait_window '^Vadozoz$') || fail "no question from \"Genera Log\" the second time"
xdotool windowactivate --sync "$question"
xdotool key alt+c
for _ in $(seq 100); do texts_of Vadozoz 2>/dev/null | grep -q 'Impossibile' && break; sleep 0.1; done
answer_box 'the failed export'
texts_of "$title" | grep -qF '<CALL:7>IK1xABC<' || fail "the length was not set right in the log box"
click_log_box
xdotool key ctrl+z
rmdir "$adif/log.ziz"
cp "$run/before" "$run/expected"
expect_saved
texts_of "$title" | grep -qF '<CALL:6>IK1xABC<' || fail "Ctrl+Z did not take the correction back"
echo "$name: the correction of a failed export stays in the box, and one Ctrl+Z takes it back"

click_genera_log
question=$(wait_window '^Vadozoz$') || fail "no question from \"Genera Log\" the third time"
xdotool windowactivate --sync "$question"
xdotool key alt+c
# The export's own box follows under the same title.
for _ in $(seq 100); do texts_of Vadozoz 2>/dev/null | grep -q 'Il log ADIF è stato generato' && break; sleep 0.1; done
answer_box 'the export'
export_name="log_$(LC_ALL=C date +%d%b%Y).adi"
sed 's/<CALL:6>IK1xABC/<CALL:7>IK1xABC/' "$run/before" >"$run/expected"
expect_bytes "$adif/$export_name"
[ ! -e "$adif/log.ziz" ] || fail "log.ziz is still there after the export"
echo "$name: \"Correggi e genera\" set the length right and exported $export_name"
echo "$name: passed"
