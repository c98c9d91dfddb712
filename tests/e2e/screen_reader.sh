#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a screen reader meets it: on a private X display, a private
# D-Bus session and its accessibility bus, with Qt's AT-SPI bridge on;
# screen_reader.py reads the accessible tree and works the window through it.
#   screen_reader.sh PROGRAM WORK_DIR     (exit 77: skipped, with the reason)
set -uo pipefail

program=${1:?usage: screen_reader.sh PROGRAM WORK_DIR}
work=${2:?usage: screen_reader.sh PROGRAM WORK_DIR}
here=$(cd "$(dirname "$0")" && pwd)
name=screen_reader

if [ "${3:-}" != --in-session ]; then
  skip() { echo "$name: skipped: $*"; exit 77; }
  command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed (scripts/install-deps test installs it)"
  [ -f /usr/share/dbus-1/services/org.a11y.Bus.service ] ||
    skip "the accessibility bus (at-spi2-core) is not installed (scripts/install-deps test installs it)"
  # Debian's own Python, which python3-pyatspi serves, before any other on the PATH.
  for python in /usr/bin/python3 python3 ''; do
    [ -n "$python" ] && "$python" -c 'import pyatspi' 2>/dev/null && break
  done
  [ -n "$python" ] || skip "python3-pyatspi is not installed (scripts/install-deps test installs it)"
  SCREEN_READER_PYTHON=$python exec dbus-run-session -- bash "$0" "$program" "$work" --in-session
fi

source "$here/harness.sh"
start_x
# Qt asks the session bus for the accessibility bus, which D-Bus starts.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_program
timeout 120 "$SCREEN_READER_PYTHON" "$here/screen_reader.py" "$prog" "$adif" || fail "see above"
kill -0 "$prog" 2>/dev/null || fail "the program ended"
echo "$name: passed"
