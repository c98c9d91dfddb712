#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two real copies of the program on one log folder, as a hostile desktop
# leaves it: something planted at the old lock file's name, the folder moved
# away while the first copy runs, and a folder that cannot be locked.
#   folder_lock.sh PROGRAM WORK_DIR     (exit 77: skipped, with the reason)
set -uo pipefail

program=${1:?usage: folder_lock.sh PROGRAM WORK_DIR}
work=${2:?usage: folder_lock.sh PROGRAM WORK_DIR}
here=$(cd "$(dirname "$0")" && pwd)
name=e2e_folder_lock
source "$here/harness.sh"
start_x

# A folder where the lock file of earlier versions was: copy A runs and
# saves, copy B is turned away with its box and status 1.
mkdir -p "$adif/.vadozoz.lock"
start_program
type_contact aa1aaa 7 Marzo 2015 9:05 57 20m CW
click_salva
wait_records 1
first=$prog
first_window=$main
second_copy_turned_away 'starting a second copy beside a planted lock folder'
[ "$(records_in "$adif/log.ziz")" -eq 1 ] || fail "log.ziz changed under the second copy"
echo "$name: a folder at the old lock file's name: the second copy was turned away (status 1)"

# The folder moved away while A runs: B makes a new one and saves there;
# A's next "Salva" saves into its own folder, where it now is, and says so.
mv "$adif" "$HOME/adif.old"
"$program" >>"$run/second.log" 2>&1 &
second=$!
pids+=("$second")
for _ in $(seq 300); do
  second_window=$(xdotool search --onlyvisible --name "^${title//./\\.}\$" 2>/dev/null | grep -vx "$first_window" | tail -1)
  [ -n "$second_window" ] && break
  kill -0 "$second" 2>/dev/null || fail "the second copy ended on a new folder"
  sleep 0.1
done
[ -n "$second_window" ] || fail "the second copy's window did not open"
main=$second_window
prog=$second
xdotool windowactivate --sync "$main"
type_contact bb2bbb 8 Marzo 2015 10:15 59 40m SSB
click_salva
wait_records 1
click_esci
answer_box '"Esci" of the second copy'
wait_exit '"Esci" of the second copy'
{ record BB2BBB 20150308 1015 40m SSB 59; printf '\r\n'; } >"$run/expected"
expect_bytes "$adif/log.ziz"

main=$first_window
prog=$first
xdotool windowactivate --sync "$main"
focus_call_sign
type_contact aa2aaa 9 Marzo 2015 11:25 55 15m FT8
click_salva
answer_box '"Salva" after the folder was moved'
{ record AA1AAA 20150307 0905 20m CW 57; record AA2AAA 20150309 1125 15m FT8 55; printf '\r\n'; } >"$run/expected"
expect_bytes "$HOME/adif.old/log.ziz"
{ record BB2BBB 20150308 1015 40m SSB 59; printf '\r\n'; } >"$run/expected"
expect_bytes "$adif/log.ziz"
click_esci
answer_box '"Esci"'
wait_exit '"Esci"'
echo "$name: the folder moved while running: its log stayed whole in adif.old, the new adif kept the second copy's"

# A folder a save could write in, but which cannot be locked (write and
# search permission, no read, for a user who is not root): the box says why,
# and the program ends with status 1 before its window opens.
[ "$(id -u)" -eq 0 ] || { echo "$name: skipped the folder that cannot be locked: needs root to become another user"; exit 0; }
command -v setpriv >/dev/null || skip "setpriv (util-linux) is not installed"
other=$(mktemp -d /tmp/vadozoz-e2e-other-XXXXXX)
trap 'rm -rf "$other"; cleanup' EXIT
chmod 755 "$other"
mkdir "$other/adif"
chown -R 65534:65534 "$other"
chmod 333 "$other/adif"
setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$program" ||
  { echo "$name: skipped the folder that cannot be locked: user nobody cannot run $program"; exit 0; }
setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$other" "$program" >>"$run/other.log" 2>&1 &
prog=$!
pids+=("$prog")
answer_box 'starting on a folder that cannot be locked'
wait_exit 'the box of a folder that cannot be locked' 1
[ -z "$(ls -A "$other/adif")" ] || fail "the refused start left files in the folder: $(ls -A "$other/adif")"
echo "$name: a folder that cannot be locked: one box, status 1, nothing written"
