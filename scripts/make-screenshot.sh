#!/usr/bin/env bash
# Remakes docs/screenshot.jpg, which the README and the AppStream metainfo show, from a run of the real
# program under Xvfb: both panes open on folders of generated photo-like pictures, each with a preview.
# Usage: scripts/make-screenshot.sh [PICSIFT MAKE_TEST_JPEG]   (default: build/picsift build/make-test-jpeg,
# built first)
set -euo pipefail
cd "$(dirname "$0")/.."
OUTPUT=$PWD/docs/screenshot.jpg
if [ -z "${IN_XVFB:-}" ] && [ $# -eq 0 ]; then
  cmake --build build --target picsift make-test-jpeg
  set -- build/picsift build/make-test-jpeg
fi
source tests/e2e/lib/session.bash "$@"

# Two folders as a camera and a sorting session leave them: landscape and portrait shots.
mkdir -p "$WORK/Pictures/Inbox" "$WORK/Pictures/Keep"
for n in 2041 2042 2043 2045 2046 2047 2049 2050; do
  if [ $((n % 3)) -eq 0 ]; then size="800 1200"; else size="1200 800"; fi
  "$MAKE_JPEG" $size photo "$WORK/Pictures/Inbox/IMG_$n.JPG"
done
for name in IMG_2038 IMG_2039 IMG_2040; do
  "$MAKE_JPEG" 800 1200 photo "$WORK/Pictures/Keep/$name.JPG"
done
start_picsift "$WORK/Pictures"
open_inbox_and_keep

move_to $LEFT_LIST_X "$(entry_y 2)"
move_to $LEFT_LIST_X "$(entry_y 0)"
move_to $RIGHT_LIST_X "$(entry_y 1)"
move_to $RIGHT_LIST_X "$(entry_y 0)"
sleep 0.5
import -window "$WID" "$WORK/window.png"
convert "$WORK/window.png" -strip -quality 85 "$OUTPUT"
echo "$OUTPUT: $(identify -format '%wx%h' "$OUTPUT"), $(stat -c %s "$OUTPUT") bytes"
