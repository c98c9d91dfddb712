#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Where the window opens under a real window manager: centred as a whole,
# frame included; and at scale 2 on a 1600x1000 screen, where the design is
# larger than the screen, shrunk to fit it whole, centred too. A screenshot
# of each is left in WORK_DIR, to be looked at.
#   placement.sh PROGRAM WORK_DIR     (exit 77: skipped, with the reason)
set -uo pipefail

program=${1:?usage: placement.sh PROGRAM WORK_DIR}
work=${2:?usage: placement.sh PROGRAM WORK_DIR}
here=$(cd "$(dirname "$0")" && pwd)
name=placement
screen_width=1600 screen_height=1000
screen=${screen_width}x${screen_height}
source "$here/harness.sh"
start_x xwininfo

# Starts the program at display scale $1 and sets x, y, w, h to its frame
# once the window keeps still.
frame_of() {
  QT_SCALE_FACTOR=$1 start_program
  # The program places the window again once the window manager has framed
  # it: give it a second, then wait until the window keeps still.
  sleep 1
  local still=0 previous= now=
  for _ in $(seq 50); do
    now=$(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                      /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}')
    if [ "$now" = "$previous" ]; then still=$((still + 1)); else still=0; fi
    [ "$still" -ge 3 ] && break
    previous=$now
    sleep 0.2
  done
  local extents
  extents=$(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  [ -n "$extents" ] || fail "openbox gave the window no frame extents"
  local left right top bottom
  read -r x y w h <<<"$now"
  read -r left right top bottom <<<"$extents"
  x=$((x - left)) y=$((y - top)) w=$((w + left + right)) h=$((h + top + bottom))
  command -v import >/dev/null && import -window root "$work/$name-scale-$1.png" 2>/dev/null
  kill "$prog"
  wait "$prog" 2>/dev/null
  prog=
}

near() { [ "$1" -ge $(($2 - $3)) ] && [ "$1" -le $(($2 + $3)) ]; }

frame_of 1
near "$x" $(((screen_width - w) / 2)) 1 && near "$y" $(((screen_height - h) / 2)) 1 ||
  fail "at scale 1 the frame ${w}x${h} is at $x,$y, not centred on $screen"
echo "placement: scale 1: frame ${w}x${h} at $x,$y, centred"

# Frames whose border is an odd number of pixels put the window half a
# device-independent pixel off at scale 2: one screen pixel.
frame_of 2
[ "$w" -le "$screen_width" ] && [ "$h" -le "$screen_height" ] ||
  fail "at scale 2 the frame is ${w}x${h}, larger than the $screen screen"
[ "$w" -gt $((screen_width * 85 / 100)) ] || fail "at scale 2 the frame is only $w wide: it shrank more than it needed"
near "$x" $(((screen_width - w) / 2)) 2 && near "$y" $(((screen_height - h) / 2)) 2 ||
  fail "at scale 2 the frame ${w}x${h} is at $x,$y, not centred on $screen"
echo "placement: scale 2: frame ${w}x${h} at $x,$y, shrunk to fit and centred (screenshot: $work/$name-scale-2.png)"
echo "placement: passed"
