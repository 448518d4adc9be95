#!/usr/bin/env bash
# The menu entry, the AppStream metadata and the manual page pass the validators distributions run, and
# agree with each other on the program's id.
set -euo pipefail
DATA=$(realpath "$(dirname "$0")/../../data")
ID=$1
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# Each validator must pass without a word: hints and warnings too would be flagged by a distribution.
quietly() { # quietly COMMAND...: runs it and fails on a non-zero status or any message
  local out
  if ! out=$("$@" 2>&1) || [ -n "$out" ]; then
    fail "$*:"$'\n'"$out"
  fi
}
quietly desktop-file-validate "$DATA/$ID.desktop"
out=$(appstreamcli validate --no-net --explain "$DATA/$ID.metainfo.xml" 2>&1) || fail "appstreamcli validate:"$'\n'"$out"
echo "$out"
quietly mandoc -T lint -W warning "$DATA/picsift.1"
out=$(man --warnings -E UTF-8 -l "$DATA/picsift.1" 2>&1 >/dev/null) || fail "man: $out"
[ -z "$out" ] || fail "man --warnings:"$'\n'"$out"

entry() { sed -n "s/^$1=//p" "$DATA/$ID.desktop"; }
# The program takes no arguments: no %f, %F, %u or %U that would offer it files.
[ "$(entry Exec)" = picsift ] || fail "Exec=$(entry Exec), expected picsift alone"
[ "$(entry Icon)" = "$ID" ] || fail "Icon=$(entry Icon), expected $ID"
grep -q "<id>$ID</id>" "$DATA/$ID.metainfo.xml" || fail "the metainfo's id is not $ID"
grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$DATA/$ID.metainfo.xml" ||
  fail "the metainfo does not launch $ID.desktop"
[ -f "$DATA/$ID.svg" ] || fail "no icon $ID.svg"
# The screenshot software centres show is the one scripts/make-screenshot.sh makes for the README.
screenshot=$(sed -n 's|.*<image type="source">.*/main/\(.*\)</image>|\1|p' "$DATA/$ID.metainfo.xml")
[ "$screenshot" = docs/screenshot.jpg ] || fail "the metainfo shows ${screenshot:-no screenshot}"
[ "$(identify -format %m "$DATA/../$screenshot")" = JPEG ] || fail "$screenshot is not a JPEG"
[ $status -eq 0 ] && echo "metadata: ok"
exit $status
