#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# on_display.sh PREFIX PROGRAM [ARGUMENTS...]
# Runs a Windows program that shows windows under Wine, on a private X
# display with a window manager (see tests/e2e/harness.sh). Its Wine prefix
# is a copy of PREFIX (set up once by cmake/wine-run): Wine's own processes
# there start with this display, and nothing reaches another test's prefix.
set -uo pipefail
name=$(basename "$2" .exe)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../tests/e2e" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vadozoz-display-XXXXXX")
source "$here/harness.sh"
command -v wine >/dev/null || skip "Wine is not installed (scripts/install-deps windows installs it)"
"$here/../../cmake/wine-run" "$1" cmd /c exit >/dev/null || fail "the Wine prefix could not be set up"
prefix="$run/prefix"
cp -al "$1" "$prefix"
for file in "$prefix"/*.reg; do cp --remove-destination "$1/${file##*/}" "$file"; done
rm -f "$prefix/.lock"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null; cleanup; rm -rf "$work"' EXIT
start_x
shift
LC_ALL=en_US.UTF-8 wine "$@"
