#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check-reproducible.sh BUILD_DIR
# Builds the Windows setup and zip a second time, program included, from a
# copy of the same sources in another folder, in another build folder, with
# another time zone, umask and locale, and fails unless both files are
# byte-identical to those in BUILD_DIR (made by `make package-windows`).
set -euo pipefail

build=$(cd "${1:?usage: check-reproducible.sh BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^## \([^ ]*\) (.*/\1/p' "$root/CHANGELOG.md" | head -1)
files=("Vadozoz-$version-setup.exe" "Vadozoz-$version-win64.zip")
for f in "${files[@]}"; do
  [ -f "$build/$f" ] || { echo "check-reproducible: $build/$f is not built (make package-windows)" >&2; exit 1; }
done

# The commit's date, which the copy has no history to read.
: "${SOURCE_DATE_EPOCH:=$(git -C "$root" log -1 --format=%ct)}"
export SOURCE_DATE_EPOCH
copy=$(mktemp -d "${TMPDIR:-/tmp}/vadozoz-again-XXXXXX")
trap 'rm -rf "$copy"' EXIT
# The files git tracks, as they are now in the work tree.
(cd "$root" && git ls-files -z | while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
   tar --null -T - -cf -) | tar -xf - -C "$copy"
# The publisher's variables as the first build has them.
cache() { sed -n "s/^$1:STRING=//p" "$build/CMakeCache.txt"; }
again=$copy/another-build
mkdir -p "$again"
(
  umask 077
  export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8
  make -C "$copy" --no-print-directory windows WINDOWS_RELEASE_BUILD="$again" JOBS="${JOBS:-2}" >"$copy/build.log" 2>&1 &&
  cmake -S "$copy" -B "$again" "-DVADOZOZ_MAINTAINER=$(cache VADOZOZ_MAINTAINER)" \
    "-DVADOZOZ_HOMEPAGE=$(cache VADOZOZ_HOMEPAGE)" >>"$copy/build.log" &&
  make -C "$copy" --no-print-directory package-windows WINDOWS_RELEASE_BUILD="$again" JOBS="${JOBS:-2}" >>"$copy/build.log" 2>&1
) || { tail -30 "$copy/build.log"; echo "check-reproducible: the second build failed" >&2; exit 1; }

status=0
for f in "${files[@]}"; do
  sha256sum "$build/$f" "$again/$f"
  if ! cmp "$build/$f" "$again/$f"; then
    cmp -l "$build/$f" "$again/$f" | head -5
    status=1
  fi
done
[ $status -eq 0 ] && echo "check-reproducible: two builds, byte-identical: ${files[*]}"
exit $status
