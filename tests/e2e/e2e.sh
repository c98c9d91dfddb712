#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program driven the way a user works it, on a private X display with a
# real window manager: keys typed and buttons clicked through the X server,
# message boxes answered with a key, the window closed with Alt+F4. Checks
# log.ziz and the export byte for byte, and has an independent ADIF reader
# (tcadif, from npm) read the export back.
#   e2e.sh PROGRAM WORK_DIR     (exit 77: skipped, with the reason)
set -uo pipefail

program=${1:?usage: e2e.sh PROGRAM WORK_DIR}
work=${2:?usage: e2e.sh PROGRAM WORK_DIR}
here=$(cd "$(dirname "$0")" && pwd)
name=e2e
source "$here/harness.sh"
start_x

# Run 1: two contacts, then "Esci".
start_program
type_contact qx1abc 7 Marzo 2015 9:05 57 20m CW  # day, month, year, time, RST, band, mode
click_salva
wait_records 1
focus_call_sign
type_contact iz2xyz/p 31 Dicembre 2016 23:59 599 160m SSB
click_salva
wait_records 2
click_esci
answer_box '"Esci"'
wait_exit '"Esci"'
{ record QX1ABC 20150307 0905 20m CW 57; record IZ2XYZ/P 20161231 2359 160m SSB 599; printf '\r\n'; } >"$run/expected"
expect_bytes "$adif/log.ziz"
echo "e2e: run 1: two contacts typed and saved, \"Esci\" answered; log.ziz byte for byte right"

# Run 2: the log comes back; "Genera Log"; one more contact; Alt+F4.
start_program
[ "$(xdotool getwindowname "$main")" = "$title" ] || fail "window title: $(xdotool getwindowname "$main")"
command -v import >/dev/null && import -window root "$work/e2e-restarted.png" 2>/dev/null

# A second copy while this one runs: one box, then it ends with status 1,
# and the log folder is as it was, byte for byte and time for time.
folder_state() { (cd "$adif" && for f in .[!.]* *; do [ -e "$f" ] && stat -c '%n %s %Y %Z' "$f" && cksum <"$f"; done); }
before_second=$(folder_state)
second_copy_turned_away 'starting a second copy'
[ "$(folder_state)" = "$before_second" ] || fail "the second copy changed the log folder"
kill -0 "$prog" 2>/dev/null || fail "the first copy ended when the second started"
xdotool windowactivate --sync "$main"
echo "e2e: a second copy showed one box and ended with status 1; the folder is as it was"
before=$(date +%d%b%Y)
click_genera_log
answer_box '"Genera Log"'
after=$(date +%d%b%Y)
exports=$(cd "$adif" && ls -1 ./*.adi 2>/dev/null | sed 's|^\./||')
[ "$(printf '%s\n' "$exports" | grep -c .)" -eq 1 ] || fail "expected one export, found: $exports"
[[ "$exports" =~ ^log_[0-9]{2}[A-Z][a-z]{2}[0-9]{4}\.adi$ ]] || fail "export name $exports"
[ "$exports" = "log_$before.adi" ] || [ "$exports" = "log_$after.adi" ] || fail "export $exports is not today's (log_$after.adi)"
exported="$adif/$exports"
expect_bytes "$exported"
[ -e "$adif/log.ziz" ] && fail "log.ziz is still there after the export"
echo "e2e: run 2: title right, \"Genera Log\" answered; $exports byte for byte right, log.ziz gone"

focus_call_sign
type_contact k1ab 29 Febbraio 2016 0:00 59 2m FM
click_salva
wait_records 1
xdotool windowactivate --sync "$main"
xdotool key alt+F4  # to openbox, which asks the window to close
answer_box 'Alt+F4'
wait_exit 'Alt+F4'
cp "$run/expected" "$run/export-expected"
{ record K1AB 20160229 0000 2m FM 59; printf '\r\n'; } >"$run/expected"
expect_bytes "$adif/log.ziz"
cp "$run/export-expected" "$run/expected"
expect_bytes "$exported"
echo "e2e: run 2: a third contact, closed by Alt+F4 and the box answered; log.ziz holds it"

# The export through an ADIF reader that is not ours.
if ! command -v npm >/dev/null || ! command -v node >/dev/null; then
  echo "e2e: npm or node is not installed: the check with an independent ADIF reader (tcadif) is skipped"
else
  node_dir="$work/e2e-node"
  if [ ! -f "$node_dir/node_modules/tcadif/package.json" ]; then
    npm install --prefix "$node_dir" --no-audit --no-fund --loglevel=error tcadif >"$run/npm.log" 2>&1 ||
      fail "npm could not install tcadif: $(tail -5 "$run/npm.log")"
  fi
  node "$here/read_adif.js" "$node_dir/node_modules/tcadif" "$exported" \
    'QX1ABC 20150307 0905 20m CW 57' 'IZ2XYZ/P 20161231 2359 160m SSB 599' || fail "tcadif read the export differently"
fi
echo "e2e: passed"
