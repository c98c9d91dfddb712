# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end scripts: a private X display with a real window
# manager, the program started there with a fresh home folder, and xdotool
# helpers that work it as a user does. The caller sets `program` and `work`
# (and `screen`, to have another size than 1280x800) first, then calls start_x.

run=$(mktemp -d "${TMPDIR:-/tmp}/vadozoz-e2e-XXXXXX")
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$run"
}
trap cleanup EXIT

skip() { echo "$name: skipped: $*"; exit 77; }

fail() {
  echo "$name: FAILED: $*"
  command -v import >/dev/null && import -window root "$work/$name-failure.png" 2>/dev/null &&
    echo "$name: the screen at that moment: $work/$name-failure.png"
  for f in "$run"/*.log; do [ -s "$f" ] && { echo "--- $f"; tail -20 "$f"; }; done
  exit 1
}

export HOME="$run/home" LANG=C LC_ALL=C
unset QT_QPA_PLATFORM LANGUAGE
export LSAN_OPTIONS="suppressions=$here/../../ui/qt/tests/lsan.supp"  # used by sanitizer builds only
mkdir -p "$HOME" "$work"
adif="$HOME/adif"

start_x() {
  for tool in Xvfb openbox xdotool xprop "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps installs it)"
  done
  # Xvfb takes a free display number itself and writes it to fd 3. Started
  # beside other servers, one now and then is not ready for its first
  # clients: each step is tried again. -noreset keeps the server up between
  # clients.
  local xvfb= wm= attempt
  for attempt in 1 2 3; do
    : >"$run/display"
    Xvfb -displayfd 3 -noreset -screen 0 "${screen:-1280x800}x24" -nolisten tcp 3>"$run/display" >"$run/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$run/display" ] || ! kill -0 "$xvfb" 2>/dev/null && break; sleep 0.1; done
    export DISPLAY=":$(head -1 "$run/display")"
    for _ in $(seq 20); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
    kill -0 "$xvfb" 2>/dev/null && xprop -root >/dev/null 2>&1 && break
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    xvfb=
  done
  [ -n "$xvfb" ] || fail "Xvfb did not start"
  pids+=("$xvfb")
  for attempt in 1 2 3; do
    openbox --sm-disable >"$run/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break 2
      kill -0 "$wm" 2>/dev/null || break
      sleep 0.1
    done
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
    wm=
  done
  [ -n "$wm" ] || fail "openbox did not start"
  pids+=("$wm")
}

title='Vadozoz v1.0 by Vuradar'
main=
prog=

# The id of the visible window whose title matches, waiting for it.
wait_window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    [ -n "$prog" ] && ! kill -0 "$prog" 2>/dev/null && return 1
    sleep 0.1
  done
  return 1
}

# Standard error of each run goes to $run/stderr.log, replaced at each start.
# With an argument, a box at start (named by it) is answered first.
start_program() {
  "$program" >>"$run/program.log" 2>"$run/stderr.log" &
  prog=$!
  pids+=("$prog")
  [ $# -gt 0 ] && answer_box "$1"
  main=$(wait_window "^${title//./\\.}\$") || fail "the window did not open"
  xdotool windowactivate --sync "$main"
}

# Coordinates are the design's, in the window's client area; the program
# enlarges the whole design by one factor to fit the font, which the
# window's width tells (865 pixels at factor 1).
click() {
  local width
  width=$(xdotool getwindowgeometry --shell "$main" | sed -n 's/^WIDTH=//p')
  xdotool mousemove --window "$main" $((($1 * width + 432) / 865)) $((($2 * width + 432) / 865)) click 1
}
click_salva() { click 460 196; }
click_esci() { click 548 196; }
click_genera_log() { click 784 196; }
# In the log box with the caret at the end of the log.
click_log_box() {
  click 540 132
  xdotool key ctrl+End
}

# Answers the message box titled $2 (default: the program's information and
# warning boxes) with the key $3 (default Return), as a user does.
answer_box() {
  local box title=${2:-'^Vadozoz$'}
  box=$(wait_window "$title") || fail "no message box after $1"
  xdotool windowactivate --sync "$box"
  xdotool key "${3:-Return}"
  for _ in $(seq 100); do xdotool search --onlyvisible --name "$title" >/dev/null 2>&1 || return 0; sleep 0.1; done
  fail "the message box after $1 did not close"
}

# Starts a second copy beside the running one: it must show one box, which
# is answered (after $1), and then end with status 1.
second_copy_turned_away() {
  "$program" >>"$run/second.log" 2>&1 &
  local second=$! rc
  pids+=("$second")
  answer_box "$1"
  for _ in $(seq 100); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$second" 2>/dev/null && fail "the second copy did not end after its box"
  wait "$second"
  rc=$?
  [ "$rc" -eq 1 ] || fail "the second copy ended with status $rc"
}

# Waits for the program to end after $1, with the status $2 (default 0).
wait_exit() {
  for _ in $(seq 200); do kill -0 "$prog" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$prog" 2>/dev/null && fail "the program did not end after $1"
  wait "$prog"
  local rc=$?
  [ "$rc" -eq "${2:-0}" ] || fail "the program ended with status $rc after $1, not ${2:-0}"
  prog=
}

# Types one contact: the call sign where the focus is, then Tab to each field,
# select all, type.
type_contact() {
  xdotool type --delay 25 "$1"
  shift
  for value in "$@"; do
    xdotool key Tab ctrl+a
    xdotool type --delay 25 "$value"
  done
}

# Back in the call-sign box for the next contact.
focus_call_sign() {
  click 288 66
  xdotool key ctrl+a
}

# Every key sent before this has been handled once it returns: "Salva" with
# an empty call sign is refused, and its box opens only after them.
settle() {
  focus_call_sign
  xdotool key BackSpace
  click_salva
  answer_box "$1" '^Vadozoz_10$'
}

records_in() { [ -f "$1" ] && grep -o '<EOR>' "$1" | wc -l || echo 0; }

wait_records() {
  for _ in $(seq 100); do
    [ "$(records_in "$adif/log.ziz")" -eq "$1" ] && return 0
    xdotool search --onlyvisible --name '^Vadozoz_10$' >/dev/null 2>&1 && fail "the contact was refused"
    sleep 0.1
  done
  fail "log.ziz does not hold $1 records after \"Salva\""
}

# The record line the program must write for what was typed.
record() {
  printf '<CALL:%d>%s<QSO_DATE:8:D>%s<TIME_ON:4>%s<BAND:%d>%s<MODE:%d>%s<RST_SENT:%d>%s<EOR>\r\n' \
    "${#1}" "$1" "$2" "$3" "${#4}" "$4" "${#5}" "$5" "${#6}" "$6"
}
expect_bytes() {  # file, then the expected content in $run/expected
  cmp -s "$1" "$run/expected" || {
    echo "expected:"; od -c "$run/expected" | tail -5
    echo "found:"; od -c "$1" 2>&1 | tail -5
    fail "$1 is not what was typed"
  }
}
