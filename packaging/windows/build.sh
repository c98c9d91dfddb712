#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# build.sh PROGRAM OUTDIR VERSION PUBLISHER [HOMEPAGE]
# Makes OUTDIR/Vadozoz-VERSION-setup.exe (NSIS) and
# OUTDIR/Vadozoz-VERSION-win64.zip, its files in one folder Vadozoz-VERSION,
# from the built PROGRAM (Vadozoz_10.exe). PUBLISHER is "Name <address>" or
# a name.
# Both are byte-identical whenever PROGRAM and the sources are: every date
# stored is SOURCE_DATE_EPOCH (taken from the commit's date when not set),
# and nothing else of the build machine (umask, time zone, file dates,
# locale) reaches them.
set -euo pipefail

[ $# -ge 4 ] || { echo "usage: $0 PROGRAM OUTDIR VERSION PUBLISHER [HOMEPAGE]" >&2; exit 2; }
program=$1 out=$2 version=$3 publisher=$4 homepage=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
for tool in makensis zip; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed (scripts/install-deps package-windows)" >&2; exit 1; }
done
[ -f "$program" ] || { echo "$0: $program: no such program file" >&2; exit 1; }
# The NSIS script takes these as written: `$` would start one of its
# variables, and a backquote would end the string.
for value in "$publisher" "$homepage"; do
  case $value in *'`'*|*'$'*) echo "$0: '$value': \` and \$ cannot be used here" >&2; exit 1 ;; esac
done
# "Apps and features" shows the name as the publisher; the address, if it
# can reach anyone, goes in the contact field. One under .invalid (a local
# build's) reaches nobody, and is not shown.
contact=
if [[ $publisher =~ ^(.*[^[:space:]])[[:space:]]*\<([^<>]*)\>$ ]]; then
  publisher=${BASH_REMATCH[1]} contact=${BASH_REMATCH[2]}
fi
case ${contact,,} in *.invalid) contact= ;; esac

# Windows needs four numbers for the setup's version record.
[[ $version =~ ^([0-9]+)\.([0-9]+)$ ]] || { echo "$0: version '$version' is not MAJOR.MINOR" >&2; exit 1; }
vi_version="${BASH_REMATCH[1]}.$((10#${BASH_REMATCH[2]})).0.0"

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) ||
    { echo "$0: not a git checkout: set SOURCE_DATE_EPOCH to the release's time" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
umask 022

mkdir -p "$out"
out=$(cd "$out" && pwd)
stage=$(mktemp -d "$out/stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT

# Windows' own line ends; the BOM tells old Notepads the text is UTF-8.
crlf() { sed 's/\r*$/\r/' "$1"; }
cp "$program" "$stage/Vadozoz_10.exe"
crlf "$root/LICENSE" >"$stage/LICENSE.txt"
{ printf '\357\273\277'; crlf "$here/LEGGIMI-README.txt" | sed "s/@VERSION@/$version/g"; } >"$stage/LEGGIMI-README.txt"
cp "$root/ui/images/vadozoz.ico" "$stage/vadozoz.ico"
chmod 0644 "$stage"/*
chmod 0755 "$stage/Vadozoz_10.exe"
touch -h -d "@$SOURCE_DATE_EPOCH" "$stage"/*

setup=$out/Vadozoz-$version-setup.exe
zip=$out/Vadozoz-$version-win64.zip
rm -f "$setup" "$zip"

makensis -V2 -INPUTCHARSET UTF8 -NOCD \
  "-DVERSION=$version" "-DVI_VERSION=$vi_version" "-DPUBLISHER=$publisher" "-DCONTACT=$contact" \
  "-DHOMEPAGE=$homepage" \
  "-DSTAGE=$stage" "-DOUTFILE=$setup" "$here/vadozoz.nsi"

# One folder, as portable programs come: unpacked, it keeps to itself.
# -X: no extra fields (owner, Unix times); -D: no folder entries; the
# entries in this order, with the staged dates and modes.
folder=Vadozoz-$version
mkdir "$stage/zip" "$stage/zip/$folder"
cp -p "$stage/Vadozoz_10.exe" "$stage/LEGGIMI-README.txt" "$stage/LICENSE.txt" "$stage/zip/$folder/"
(cd "$stage/zip" && zip -q -X -D -9 "$zip" "$folder/Vadozoz_10.exe" "$folder/LEGGIMI-README.txt" "$folder/LICENSE.txt")
touch -d "@$SOURCE_DATE_EPOCH" "$setup" "$zip"
echo "$setup"
echo "$zip"
