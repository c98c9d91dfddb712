#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows setup and zip under Wine, in a new prefix on a private X
# display, worked as a user works them:
#   - setup /S installs the program, its Start menu shortcut and its
#     Uninstall key, which names the publisher by name (an address only as
#     the contact, never an .invalid one), and no desktop shortcut; the
#     program started from the shortcut saves a contact typed into it to
#     C:\adif\log.ziz, and its lock file there is gone when it ends;
#   - while the program runs, the setup and the uninstaller refuse (status
#     2) and change nothing; asked on screen, the uninstaller waits for it;
#   - a second install goes over the first, one into another folder
#     (/D=) moves the copy there, with a desktop shortcut when asked
#     (/DESKTOP); one that cannot write a file fails;
#   - the uninstaller (the key's QuietUninstallString) leaves nothing of
#     it, nor of the shortcut or the key, and C:\adif exactly as it was;
#   - the zip holds one folder, Vadozoz-VERSION, with the program, which
#     starts from where it is unpacked and saves a contact.
#   test-package.sh BUILD_DIR WORK_DIR     (exit 77: skipped, with the reason)
set -uo pipefail

build=${1:?usage: test-package.sh BUILD_DIR WORK_DIR}
work=${2:?usage: test-package.sh BUILD_DIR WORK_DIR}
build=$(cd "$build" && pwd)
mkdir -p "$work"
work=$(cd "$work" && pwd)
name=package_windows
packaging=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$packaging/../.." && pwd)
version=$(sed -n 's/^## \([^ ]*\) (.*/\1/p' "$root/CHANGELOG.md" | head -1)
setup=$build/Vadozoz-$version-setup.exe
zip=$build/Vadozoz-$version-win64.zip
# Where the program is, is known after the install: use_program then writes
# the harness's wrapper for it. The harness's test programs are not used.
source "$root/ui/win32/tests/harness.sh" Vadozoz_10.exe "$work" "$work"
for tool in python3 unzip; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps package-windows installs it)"
done
[ -f "$setup" ] && [ -f "$zip" ] || fail "$setup and $zip are not built (make package-windows)"
maintainer=$(sed -n 's/^VADOZOZ_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")
# "Name <address>": the name is the publisher, the address the contact
# unless it is one that reaches nobody.
publisher=${maintainer%% <*} contact=
[ "$publisher" = "$maintainer" ] || contact=${maintainer##*<} contact=${contact%>}
case $contact in *.invalid) contact= ;; esac
case $publisher in *@*|*'<'*|*.invalid*) fail "the publisher to show, \"$publisher\", is not a name" ;; esac
homepage=$(sed -n 's/^VADOZOZ_HOMEPAGE:STRING=//p' "$build/CMakeCache.txt")
# Wine's menu builder would copy the shortcut into the Linux desktop's menu.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vadozoz'
unix() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
windows_folder() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
# One value of the Uninstall key, or nothing (status 1) where it is absent.
value() {
  wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^    $1    REG_[A-Z_]*    //p" | grep .
}
# Runs a Windows command line as typed at a prompt (Wine would quote each of
# its own arguments, and /D= takes none), from a batch file, which waits
# for the programs it starts.
windows_run() {
  local status=0
  printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$1" >"$prefix/drive_c/run.bat"
  # A setup waiting on a hidden question would hang: 124 then.
  timeout 120 wine cmd /c 'C:\run.bat' </dev/null >>"$run/wine.log" 2>&1 || status=$?
  rm -f "$prefix/drive_c/run.bat"
  return $status
}
# Every path under C: (a file with a hash of its content) but Wine's own
# system folder, temporary files and caches.
c_drive() {
  (cd "$prefix/drive_c" && find . -path ./windows -prune -o -path "./users/*/Temp" -prune -o \
     -path "./users/*/AppData/Local/Microsoft" -prune -o -print | LC_ALL=C sort |
   while read -r f; do
     if [ -f "$f" ] && [ ! -L "$f" ]; then echo "$f $(sha256sum <"$f" | cut -c1-16)"; else echo "$f"; fi
   done)
}
logs() { (cd "$adif" && for f in *; do echo "$f $(stat -c '%s %Y' "$f") $(sha256sum <"$f")"; done); }
# The program at Windows path $1, started from the folder $2, as Explorer
# starts a shortcut's target.
use_program() {
  printf '#!/bin/sh\ncd "%s" && LC_ALL=%s exec wine "%s"\n' "$(unix "$2")" "$wine_locale" "$1" >"$program"
}
# A contact typed into the running program and saved: one more record in
# log.ziz, its line among them, the earlier ones kept; "Esci" then saves
# and says so.
save_contact() {
  local before line
  cp "$adif/log.ziz" "$run/log.before"
  before=$(records_in "$adif/log.ziz")
  type_contact "$1" 5 Marzo 2015 9:05 59 40m SSB
  click_salva
  wait_records $((before + 1))
  line=$(record "$1" 20150305 0905 40m SSB 59)
  grep -qF "${line%$'\r\n'}" "$adif/log.ziz" || fail "log.ziz lacks the record of $1"
  grep -F '<EOR>' "$run/log.before" | while read -r old; do
    grep -qF "$old" "$adif/log.ziz" || fail "log.ziz lost $old"
  done || exit 1
}
leave() {
  click_esci
  answer_box '"Esci"'
  wait_exit '"Esci"'
}
# The id of a visible window titled $1 other than the window $2.
other_window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$2" | tail -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

start_x
appdata=$(windows_folder APPDATA)
localappdata=$(windows_folder LOCALAPPDATA)
[ -n "$appdata" ] && [ -n "$localappdata" ] || fail "Wine does not say where %APPDATA% and %LOCALAPPDATA% are"
default_dir="$localappdata\\Programs\\Vadozoz"
shortcut="$appdata\\Microsoft\\Windows\\Start Menu\\Programs\\Vadozoz.lnk"
desktop="$(windows_folder USERPROFILE)\\Desktop\\Vadozoz.lnk"
lock_file="$adif/.vadozoz.lock"
# The program has ended: its lock file must be gone with it.
lock_gone() { [ ! -e "$lock_file" ] || fail "C:\\adif\\.vadozoz.lock is still there after the program ended ($1)"; }

# Logs from before the install, which nothing of it may touch.
mkdir -p "$adif"
record QX1ABC 20150305 0905 20m SSB 59 >"$adif/log.ziz"
printf '<CALL:5>QX2ZZ<EOR>\r\n' >"$adif/log_04Mar2015.adi"
touch -d '2015-03-05 10:00' "$adif"/*
cp "$setup" "$prefix/drive_c/setup.exe"
c_drive >"$run/c.before"
wine reg query "$key" >/dev/null 2>&1 && fail "a new prefix already has $key"

# A new account has no %LOCALAPPDATA%\Programs: the setup makes it, and
# says so in its key.
made_programs=0x1
# The install and what it left: the program, the shortcut, the key.
installed() {  # the folder, Windows path
  local dir=$1 lnk files expected size
  [ -d "$(unix "$dir")" ] || fail "nothing in $dir"
  files=$(cd "$(unix "$dir")" && ls -A | LC_ALL=C sort | tr '\n' ' ')
  [ "$files" = 'LICENSE.txt Uninstall.exe Vadozoz_10.exe ' ] || fail "$dir holds: $files"
  unzip -p "$zip" "Vadozoz-$version/Vadozoz_10.exe" | cmp -s - "$(unix "$dir")/Vadozoz_10.exe" ||
    fail "$dir\\Vadozoz_10.exe is not the program in the zip"
  [ -f "$(unix "$shortcut")" ] || fail "no Start menu shortcut at $shortcut"
  lnk=$(python3 "$packaging/read-lnk.py" "$(unix "$shortcut")") || fail "$shortcut cannot be read"
  expected="icon_index=0
target=$dir\\Vadozoz_10.exe
name=
working_dir=$dir
arguments=
icon=$dir\\Vadozoz_10.exe"
  [ "$lnk" = "$expected" ] || fail "the shortcut reads:
$lnk"
  for pair in "DisplayName=Vadozoz" "DisplayVersion=$version" "Publisher=$publisher" "Contact=$contact" \
              "DisplayIcon=$dir\\Vadozoz_10.exe,0" "InstallLocation=$dir" \
              "UninstallString=\"$dir\\Uninstall.exe\"" "QuietUninstallString=\"$dir\\Uninstall.exe\" /S" \
              NoModify=0x1 NoRepair=0x1 "ProgramsFolderMade=${made_programs:-}"; do
    [ "$(value "${pair%%=*}")" = "${pair#*=}" ] ||
      fail "${pair%%=*} in $key is \"$(value "${pair%%=*}")\", not \"${pair#*=}\""
  done
  # In KiB, each file's rounded up, as NSIS counts the files it holds.
  size=$(stat -c '(%s + 1023) / 1024' "$(unix "$dir")/Vadozoz_10.exe" "$(unix "$dir")/LICENSE.txt" | paste -sd+)
  size=$((size))
  [ $(( $(value EstimatedSize) )) -eq "$size" ] ||
    fail "EstimatedSize is $(( $(value EstimatedSize) )) KiB, the files $size KiB"
  for url in URLInfoAbout HelpLink URLUpdateInfo; do
    if [ "$url" = URLInfoAbout ] && [ -n "$homepage" ]; then
      [ "$(value $url)" = "$homepage" ] || fail "URLInfoAbout is not $homepage"
    else
      ! value "$url" >/dev/null || fail "$url is set to an address nobody gave: $(value "$url")"
    fi
  done
}

windows_run 'C:\setup.exe /S' || fail "setup.exe /S ended with status $?"
installed "$default_dir"
[ ! -e "$(unix "$desktop")" ] || fail "setup.exe /S made a desktop shortcut nobody asked for"
echo "$name: setup.exe /S installed $default_dir, the Start menu shortcut to it and $key, publisher \"$publisher\", no desktop shortcut"

lnk_target=$(python3 "$packaging/read-lnk.py" "$(unix "$shortcut")" | sed -n 's/^target=//p')
use_program "$lnk_target" "$default_dir"
start_program
save_contact IK2INS
[ -f "$lock_file" ] || fail "no C:\\adif\\.vadozoz.lock while the program runs"
echo "$name: the installed program, started as its shortcut starts it, saved a contact to C:\\adif\\log.ziz"

# While it runs, its file cannot be replaced or removed: both refuse and
# change nothing, the uninstaller run in place to give its status.
stamp() { (cd "$(unix "$1")" && stat -c '%n %s %Y' * | LC_ALL=C sort); }
stamp "$default_dir" >"$run/stamp"
status=0; windows_run 'C:\setup.exe /S' || status=$?
[ $status -eq 2 ] || fail "setup.exe /S while the program runs ended with status $status, not 2"
status=0; windows_run "\"$default_dir\\Uninstall.exe\" /S _?=$default_dir" || status=$?
[ $status -eq 2 ] || fail "the uninstaller while the program runs ended with status $status, not 2"
stamp "$default_dir" | cmp -s - "$run/stamp" || fail "a refused run changed $default_dir"
installed "$default_dir"
echo "$name: while the program runs, setup.exe /S and Uninstall.exe /S end with status 2 and change nothing"

# On screen, the uninstaller asks to close the program, and goes on when
# it is closed and Retry pressed.
(cd "$(unix "$default_dir")" && LC_ALL=$wine_locale wine Uninstall.exe >>"$run/wine.log" 2>&1 &)
uninstaller=$(wait_window '^Vadozoz Uninstall') || fail "the uninstaller showed no window"
xdotool windowactivate --sync "$uninstaller" key Return
box=$(other_window '^Vadozoz Uninstall' "$uninstaller") || fail "no question while the program runs"
[ -e "$(unix "$default_dir")/Vadozoz_10.exe" ] || fail "the uninstaller removed the program while it runs"
import -window root "$work/$name-running.png" 2>/dev/null
xdotool windowactivate --sync "$main"
leave
xdotool windowactivate --sync "$box" key Return   # Retry
for _ in $(seq 100); do [ -e "$(unix "$default_dir")/Vadozoz_10.exe" ] || break; sleep 0.1; done
[ -e "$(unix "$default_dir")/Vadozoz_10.exe" ] && fail "Retry after closing the program did not uninstall it"
# Its last page, "Close".
xdotool windowactivate --sync "$uninstaller" key Return
timeout 60 wineserver -w || fail "the uninstaller did not end"
lock_gone "Esci"
! value DisplayName >/dev/null || fail "the uninstaller left $key"
echo "$name: the uninstaller on screen waited for the program to be closed, then removed it"

windows_run 'C:\setup.exe /S' || fail "setup.exe /S after the uninstall ended with status $?"
windows_run 'C:\setup.exe /S' || fail "setup.exe /S over the installed copy ended with status $?"
installed "$default_dir"
echo "$name: a second setup.exe /S over the first left one copy, as the first did"

# A file it must write that cannot be written (a folder in its place)
# fails the setup with status 2, and the next one mends the copy.
for blocked in "$default_dir\\LICENSE.txt" "$shortcut"; do
  rm -f "$(unix "$blocked")"
  mkdir "$(unix "$blocked")"
  status=0; windows_run 'C:\setup.exe /S' || status=$?
  [ $status -eq 2 ] || fail "setup.exe /S ended with status $status, not 2, with $blocked a folder"
  rmdir "$(unix "$blocked")"
  windows_run 'C:\setup.exe /S' || fail "setup.exe /S after $blocked became writable ended with status $?"
  installed "$default_dir"
done
echo "$name: setup.exe /S fails with status 2 when the program's licence or the shortcut cannot be written"

# Another folder, with a file of the user's in it: the copy moves there,
# and the uninstaller leaves the user's file and so the folder.
custom='C:\Radio Tools'
mkdir -p "$(unix 'C:\')/Radio Tools"
printf 'appunti\r\n' >"$(unix "$custom")/appunti.txt"
windows_run "C:\\setup.exe /S /DESKTOP /D=$custom" || fail "setup.exe /S /DESKTOP /D=$custom ended with status $?"
[ ! -e "$(unix "$default_dir")" ] || fail "installing into $custom left the copy in $default_dir"
[ ! -e "$(unix "$localappdata")/Programs" ] || fail "installing into $custom left $localappdata\\Programs"
# installed() wants the folder to hold only the setup's files.
mv "$(unix "$custom")/appunti.txt" "$run/"
installed "$custom"
mv "$run/appunti.txt" "$(unix "$custom")/"
[ -f "$(unix "$desktop")" ] || fail "setup.exe /S /DESKTOP made no desktop shortcut at $desktop"
[ "$(python3 "$packaging/read-lnk.py" "$(unix "$desktop")" | sed -n 's/^target=//p')" = "$custom\\Vadozoz_10.exe" ] ||
  fail "the desktop shortcut does not start $custom\\Vadozoz_10.exe"
use_program "$custom\\Vadozoz_10.exe" "$custom"
start_program
save_contact IK3DIR
leave
lock_gone "Esci"
echo "$name: setup.exe /S /DESKTOP /D=$custom moved the copy there with a desktop shortcut, and it saves contacts"

logs >"$run/logs.before"
quiet=$(value QuietUninstallString) || fail "no QuietUninstallString"
windows_run "$quiet" || fail "$quiet ended with status $?"
# It goes on from a copy of itself in %TEMP%.
timeout 120 wineserver -w || fail "the uninstaller did not end"
logs | cmp -s - "$run/logs.before" || fail "the uninstall changed C:\\adif"
[ "$(cd "$(unix "$custom")" && ls -A)" = appunti.txt ] || fail "the uninstaller did not leave $custom as it was"
rm -r "$(unix "$custom")"
# The logs changed with the contacts; the rest of C: is as before the install.
c_drive | grep -v '^\./adif/' >"$run/c.after"
grep -v '^\./adif/' "$run/c.before" | diff - "$run/c.after" >"$run/c.diff" ||
  fail "the uninstall left C: changed: $(cat "$run/c.diff")"
! wine reg query "$key" >/dev/null 2>&1 || fail "the uninstaller left $key"
[ ! -e "$(unix "$desktop")" ] || fail "the uninstaller left the desktop shortcut"
echo "$name: the key's QuietUninstallString removed every file, both shortcuts and the key; C:\\adif stayed as it was"

# A %LOCALAPPDATA%\Programs that was there before the setup stays, empty.
programs=$(unix "$localappdata")/Programs
mkdir "$programs"
made_programs=
windows_run 'C:\setup.exe /S' || fail "setup.exe /S with %LOCALAPPDATA%\Programs there ended with status $?"
installed "$default_dir"
windows_run "$(value QuietUninstallString)" || fail "the uninstaller ended with status $?"
timeout 120 wineserver -w || fail "the uninstaller did not end"
[ -d "$programs" ] && [ -z "$(ls -A "$programs")" ] ||
  fail "the uninstall did not leave %LOCALAPPDATA%\Programs, there before the setup, as it was"
rmdir "$programs"
echo "$name: the uninstall leaves a %LOCALAPPDATA%\Programs that the setup did not make"

# The zip, unpacked where the user keeps programs: one folder.
programs_folder="C:\\Radio programs"
unpacked="$programs_folder\\Vadozoz-$version"
mkdir -p "$(unix "$programs_folder")"
unzip -q "$zip" -d "$(unix "$programs_folder")" || fail "$zip does not unpack"
[ "$(cd "$(unix "$programs_folder")" && ls -A)" = "Vadozoz-$version" ] ||
  fail "the zip unpacks to: $(cd "$(unix "$programs_folder")" && ls -A | tr '\n' ' ')"
files=$(cd "$(unix "$unpacked")" && ls -A | LC_ALL=C sort | tr '\n' ' ')
[ "$files" = 'LEGGIMI-README.txt LICENSE.txt Vadozoz_10.exe ' ] || fail "the zip holds: $files"
use_program "$unpacked\\Vadozoz_10.exe" "$unpacked"
start_program
save_contact IK4ZIP
leave
lock_gone "Esci"
echo "$name: the program unpacked from the zip, in its folder Vadozoz-$version, saved a contact"
echo "$name: passed"
