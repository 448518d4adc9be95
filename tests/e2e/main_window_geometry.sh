#!/usr/bin/env bash
# Without a window manager there is no frame: the window is its client area, 629 x 462, where the
# layout puts it (252, 91).
source "$(dirname "$0")/lib/session.bash" "$@"

mkdir "$WORK/photos"
start_picsift "$WORK/photos"
geometry=$(xwininfo -id "$WID" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
  /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}')
[ "$geometry" = "252 91 629 462" ] || fail "the main window is at x y w h = $geometry"
echo "main window geometry: ok"
