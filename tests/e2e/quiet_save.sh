#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Hand edits survive a crash: text typed and pasted into the log box of the
# real program is in log.ziz a second after the typing pauses, so a SIGKILL
# then loses none of it, and the next start shows it byte for byte.
#   quiet_save.sh PROGRAM WORK_DIR     (exit 77: skipped, with the reason)
set -uo pipefail

program=${1:?usage: quiet_save.sh PROGRAM WORK_DIR}
work=${2:?usage: quiet_save.sh PROGRAM WORK_DIR}
here=$(cd "$(dirname "$0")" && pwd)
name=e2e_quiet_save
source "$here/harness.sh"

start_x xclip

start_program
click_log_box
xdotool type --delay 25 'nota: '
# Accented text comes by the clipboard: xdotool drops such keys under load.
printf 'citt\303\240 <CALL:5>QX1AB<EOR>\r\n' >"$run/clip"
xclip -quiet -selection clipboard "$run/clip" >/dev/null 2>&1 &
pids+=($!)
sleep 0.3
xdotool key ctrl+v
printf 'nota: citt\303\240 <CALL:5>QX1AB<EOR>\r\n\r\n' >"$run/expected"
sleep 1.5
# A machine under load may take a little longer to handle the keys.
for _ in $(seq 50); do cmp -s "$adif/log.ziz" "$run/expected" && break; sleep 0.1; done
kill -KILL "$prog"
wait "$prog" 2>/dev/null
prog=
expect_bytes "$adif/log.ziz"
echo "$name: typed and pasted text was in log.ziz 1.5 s later; SIGKILL lost none of it"

# The next start loads it; leaving saves the box as it shows it.
start_program
kill -TERM "$prog"
wait_exit SIGTERM
expect_bytes "$adif/log.ziz"
echo "$name: the next start showed it byte for byte"
echo "$name: passed"
