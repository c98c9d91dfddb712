#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real Vadozoz_10.exe under Wine, worked with keys and clicks: the date
# and hour preset in UTC, in a zone whose date is another; a contact
# typed in lower case and saved with Enter on "Salva" (and not with Enter
# elsewhere) is the record line in C:\adif\log.ziz, byte for byte, and the
# frame counts it; each refusal shows the core's message
# under the title Vadozoz_10 and changes nothing; text typed into the log box
# is saved a second after the typing pauses and not before; "Genera Log"
# exports it under today's local date; "Esci" with an empty log leaves at once.
#   contact.sh EXE TOOLS_DIR WORK_DIR     (exit 77: skipped, with the reason)
set -uo pipefail

name=win32_contact
source "$(dirname "$0")/harness.sh" "$@"

start_x
# A zone whose date is never UTC's while this runs, and is an hour or more
# from its own midnight: twelve hours west of UTC before 11:00 UTC, fourteen
# hours east after. The presets are UTC's date and hour (read before and
# after the start, for a start across the hour), and the export's name has
# Windows' local date, so a mix-up of the two fails at any hour. Wine makes
# this TZ Windows' own zone, and hands it to the program too, where the C
# runtime would read it as UTC.
if [ $((10#$(date -u +%H))) -lt 11 ]; then export TZ=Etc/GMT+12; else export TZ=Pacific/Kiritimati; fi
[ "$(date +%d)" != "$(date -u +%d)" ] || fail "the zone $TZ has UTC's date; the test would prove nothing"
months=(Gennaio Febbraio Marzo Aprile Maggio Giugno Luglio Agosto Settembre Ottobre Novembre Dicembre)
now() { echo "$(date -u +%d) ${months[$((10#$(date -u +%m) - 1))]} $(date -u +%Y) $(date -u +%H)"; }
before=$(now)
start_program
[ "$(caption)" = '0 record presenti' ] || fail "the frame shows \"$(caption)\" at start"
presets=$(texts_of "$title" | awk -F'\t' '$1 == "ComboBox" { print $2 } after { print substr($2, 1, 2); after = 0 }
                                          $2 == "UTC" { after = 1 }' | head -4 | paste -sd' ')
[ "$presets" = "$before" ] || [ "$presets" = "$(now)" ] ||
  fail "the presets of date and hour are \"$presets\", not UTC's, $before"

type_contact ik1abc 7 Marzo 2015 9:05 57 20m CW
# Enter in a field presses no button and Escape closes nothing; Enter on
# "Salva", the next stop of the Tab cycle, presses it.
xdotool key Return Escape
sleep 0.5
[ ! -e "$adif/log.ziz" ] || fail "Enter in the mode field saved the contact"
[ -n "$(xdotool search --onlyvisible --name "^${title//./\\.}\$" 2>/dev/null)" ] || fail "Escape closed the window"
xdotool key Tab Return
wait_records 1
record IK1ABC 20150307 0905 20m CW 57 >"$run/expected"
printf '\r\n' >>"$run/expected"
expect_bytes "$adif/log.ziz"
[ "$(caption)" = '1 record presenti' ] || fail "the frame shows \"$(caption)\" after one contact"
echo "$name: a contact typed in lower case is in log.ziz in capitals, byte for byte; the frame counts 1"

# Each refusal: the field (by where it lies in the design), what is typed
# there, the message; the other fields stay as above.
refusals=(
  "288 Q Inserire un nominativo valido"
  "596 9.05 Inserire l'UTC nel formato hh:mm"
  "372 32 Inserire una data valida"
  "660 2m<b> Inserire banda, modo e RST con soli caratteri ASCII, senza < e >"
)
for refusal in "${refusals[@]}"; do
  read -r x value message <<<"$refusal"
  click "$x" 66
  xdotool key Home shift+End
  xdotool type --delay 25 "$value"
  xdotool key Tab
  click_salva
  box=$(wait_window '^Vadozoz_10$') || fail "no refusal for \"$value\""
  shown=$(box_text Vadozoz_10)
  [ "$shown" = "$message" ] || fail "the refusal of \"$value\" reads \"$shown\", not \"$message\""
  answer_box "\"$value\"" '^Vadozoz_10$'
  expect_bytes "$adif/log.ziz"
  # The field back as it was for the next case.
  click "$x" 66
  xdotool key Home shift+End
  case $x in 288) xdotool type --delay 25 ik1abc ;; 596) xdotool type 9:05 ;; 372) xdotool type 7 ;; 660) xdotool type 20m ;; esac
  echo "$name: \"$value\" refused with \"$message\", log.ziz unchanged"
done

# Into the log box by the keyboard too: Tab brings the caret to where it
# was, at the end, and selects nothing that the typing would replace.
click_log_box
xdotool key shift+Tab Tab
xdotool type --delay 25 'nota'
sleep 0.3
expect_bytes "$adif/log.ziz"
{ record IK1ABC 20150307 0905 20m CW 57; printf 'nota\r\n'; } >"$run/expected"
for _ in $(seq 50); do cmp -s "$adif/log.ziz" "$run/expected" && break; sleep 0.1; done
expect_bytes "$adif/log.ziz"
echo "$name: the log box's text was saved after the typing paused, and not at once"

export_name="log_$(LC_ALL=C date +%d%b%Y).adi"
click_genera_log
shown=$(box_text Vadozoz)
answer_box '"Genera Log"'
[ "$shown" = 'Il log ADIF è stato generato in C:\adif\nil log temporaneo verrà azzerato' ] ||
  fail "the export says \"$shown\""
expect_bytes "$adif/$export_name"
[ ! -e "$adif/log.ziz" ] || fail "log.ziz is still there after the export"
[ "$(caption)" = '0 record presenti' ] || fail "the frame shows \"$(caption)\" after the export"
echo "$name: \"Genera Log\" wrote $export_name, took log.ziz away and emptied the log"

click_esci
wait_exit '"Esci" with an empty log'
echo "$name: \"Esci\" with an empty log ended the program at once"
echo "$name: passed"
