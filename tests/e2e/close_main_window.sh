#!/usr/bin/env bash
# Closing the main window ends the program, with the zoom window open too; closing the zoom window
# alone does not.
source "$(dirname "$0")/lib/session.bash" "$@"
PROBE="$(dirname "$0")/lib/x11_probe.py"

mkdir "$WORK/photos"
"$MAKE_JPEG" 64 48 ff0000 "$WORK/photos/a.jpg"
"$MAKE_JPEG" 40 30 00ff00 "$WORK/photos/b.jpg"
start_picsift "$WORK/photos"

zoom_row() {
  move_to $LEFT_LIST_X "$(entry_y "$1")"
  xdotool click --repeat 2 --delay 80 1
  timeout 10 xdotool search --sync --onlyvisible --name '^Zoom In$' | head -1
}
ZID=$(zoom_row 0) || fail "no zoom window"
/usr/bin/python3 "$PROBE" close "$ZID"; sleep 0.5
kill -0 "$PICSIFT_PID" 2>/dev/null || fail "closing the zoom window ended the program"
xdotool search --onlyvisible --name '^Form1$' >/dev/null || fail "closing the zoom window closed the main window"

zoom_row 1 >/dev/null || fail "no zoom window the second time"
/usr/bin/python3 "$PROBE" close "$WID"
for try in $(seq 50); do kill -0 "$PICSIFT_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$PICSIFT_PID" 2>/dev/null && fail "the program goes on after its main window was closed"
wait "$PICSIFT_PID" || fail "the program ended with status $?"
PICSIFT_PID=""
echo "closing the main window: ok"
