#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program file: a 64-bit Windows GUI program that imports only Windows'
# own DLLs (it links the compiler's libraries statically), under MAX_BYTES
# where given, with its version record, icon, manifest and photograph as
# Windows reads them (program_file.exe under Wine).
#   program_file.sh EXE TOOLS_DIR [MAX_BYTES]     (exit 77: skipped, with the reason)
set -uo pipefail
exe=${1:?usage: program_file.sh EXE TOOLS_DIR [MAX_BYTES]}
tools=${2:?usage: program_file.sh EXE TOOLS_DIR [MAX_BYTES]}
max=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
objdump=x86_64-w64-mingw32-objdump
command -v $objdump >/dev/null || { echo "skipped: no $objdump (binutils-mingw-w64-x86-64)"; exit 77; }

fail=0
headers=$($objdump -p "$exe") || exit 1
grep -q '^Magic.*PE32+' <<<"$headers" || { echo "WRONG: not a 64-bit program"; fail=1; }
grep -q '^Subsystem.*(Windows GUI)' <<<"$headers" || { echo "WRONG: not a GUI program"; fail=1; }
# DLLs that every Windows from 7 on has in its system folder.
own='^(kernel32|user32|gdi32|comctl32|comdlg32|ole32|oleaut32|oleacc|uxtheme|dwmapi|shell32|shlwapi|advapi32|version|msvcrt|ucrtbase|api-ms-win-crt-[a-z0-9-]+)\.dll$'
dlls=$(sed -n 's/^\tDLL Name: //p' <<<"$headers")
for dll in $dlls; do
  grep -Eiq "$own" <<<"$dll" || { echo "WRONG: imports $dll, which is not Windows' own"; fail=1; }
done
echo "imports: $(echo $dlls)"
size=$(stat -c %s "$exe")
if [ -n "$max" ]; then
  [ "$size" -lt "$max" ] || { echo "WRONG: $size bytes, not under $max"; fail=1; }
fi
echo "size: $size bytes"
windows_exe="Z:${exe//\//\\}"  # Wine's drive Z: is the root folder
"$here/../../../cmake/wine-run" "${VADOZOZ_WINE_PREFIX:?}" "$tools/program_file.exe" "$windows_exe" || fail=1
[ $fail = 0 ] && echo "program_file: passed"
exit $fail
