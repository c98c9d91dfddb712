#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# debian-changelog.sh CHANGELOG.md PACKAGE MAINTAINER OUTPUT
# Writes CHANGELOG.md as a Debian changelog, compressed with gzip -9n, which
# is what a native package's /usr/share/doc/PACKAGE/changelog.gz must be.
# CHANGELOG.md: a heading "## VERSION (YYYY-MM-DD)" starts each release;
# under it, paragraphs and "- " items whose continuation lines are indented.
# Text before the first release heading is not copied.
set -euo pipefail

in=${1:?usage: debian-changelog.sh CHANGELOG.md PACKAGE MAINTAINER OUTPUT}
package=${2:?usage: debian-changelog.sh CHANGELOG.md PACKAGE MAINTAINER OUTPUT}
maintainer=${3:?usage: debian-changelog.sh CHANGELOG.md PACKAGE MAINTAINER OUTPUT}
out=${4:?usage: debian-changelog.sh CHANGELOG.md PACKAGE MAINTAINER OUTPUT}
export LC_ALL=C

width=79
body=""
# wrap FIRST_PREFIX TEXT: TEXT in lines of at most $width columns, the first
# after FIRST_PREFIX, the others indented as far.
wrap() {
  local prefix=$1 indent line="" word
  indent=$(printf '%*s' ${#prefix} '')
  line=$prefix
  for word in $2; do
    if [ "$line" != "$prefix" ] && [ $(( ${#line} + 1 + ${#word} )) -gt $width ]; then
      body+="$line"$'\n'
      line=$indent$word
    elif [ "$line" = "$prefix" ]; then
      line+=$word
    else
      line+=" $word"
    fi
  done
  body+="$line"$'\n'
}

block="" prefix=""
flush() {
  [ -n "$block" ] && wrap "$prefix" "$block"
  block=""
  return 0
}

entry_date=""
finish_entry() {
  [ -n "$entry_date" ] || return 0
  flush
  # No blank line may end the changes.
  while [[ $body == *$'\n\n' ]]; do body=${body%$'\n'}; done
  body+=$'\n'" -- $maintainer  $(date -u -R -d "$entry_date")"$'\n'
  entry_date=""
}

entries=0
set -f  # the words of a paragraph are not file patterns
while IFS= read -r raw || [ -n "$raw" ]; do
  raw=${raw//\`/}
  if [[ $raw =~ ^##\ ([^ ]+)\ \(([0-9]{4}-[0-9]{2}-[0-9]{2})\)$ ]]; then
    finish_entry
    [ $entries -eq 0 ] || body+=$'\n'
    date -u -d "${BASH_REMATCH[2]}" >/dev/null 2>&1 ||
      { echo "debian-changelog: $in: no such date: ${BASH_REMATCH[2]}" >&2; exit 1; }
    body+="$package (${BASH_REMATCH[1]}) unstable; urgency=medium"$'\n\n'
    entry_date=${BASH_REMATCH[2]}
    entries=$((entries + 1))
  elif [[ $raw == '##'* ]]; then
    echo "debian-changelog: $in: a release heading is \"## VERSION (YYYY-MM-DD)\": $raw" >&2
    exit 1
  elif [ -z "$entry_date" ]; then
    continue
  elif [[ $raw =~ ^[[:space:]]*$ ]]; then
    if [ -n "$block" ]; then flush; body+=$'\n'; fi
  elif [[ $raw == '- '* ]]; then
    flush
    prefix="  * " block=${raw#- }
  elif [[ $raw == ' '* && -n $block ]]; then
    block+=" $raw"
  else
    [ -n "$block" ] || prefix="  "
    block+=" $raw"
  fi
done <"$in"
finish_entry
[ $entries -gt 0 ] || { echo "debian-changelog: $in has no release heading" >&2; exit 1; }

printf '%s' "$body" | gzip -9n >"$out.tmp"
mv "$out.tmp" "$out"
