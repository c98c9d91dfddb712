#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# skipped-tests-test.sh SKIPPED_TESTS
# The summary that ends `make test`, on a ctest JUnit file holding each kind
# of skip this project's tests make, a pass and a failure.
set -uo pipefail

script=${1:?usage: skipped-tests-test.sh SKIPPED_TESTS}
here=$(cd "$(dirname "$0")" && pwd)
failures=0
check() {  # NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1"
    diff <(echo "$2") <(echo "$3")
    failures=$((failures + 1))
  fi
}

check "one line per skipped test, with its own reason" \
"Skipped: Fixture.Missing: shared fixtures are not beside this checkout
Skipped: packaging.metainfo: appstreamcli is not installed (package appstream; scripts/install-deps installs it)
Skipped: e2e: Xvfb, openbox or xdotool is missing <apt-get install xvfb> & more
Skipped: quiet: SKIP_RETURN_CODE=77
Skipped: faults_window WindowFaults::fullDiskSave(): this machine allows no private tmpfs (see the warning above)" \
"$("$script" "$here/ctest-junit.xml")"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
grep -v -e '<skipped' -e 'SKIP   :' "$here/ctest-junit.xml" >"$tmp/none.xml"
check "a run with no skip says so" "No test was skipped." "$("$script" "$tmp/none.xml")"

out=$("$script" "$tmp/absent.xml")
rc=$?
check "missing results are reported, not an error" \
  "0 skipped-tests: no test results in $tmp/absent.xml" "$rc $out"

[ $failures -eq 0 ] && echo "skipped-tests: all cases pass"
exit $((failures != 0))
