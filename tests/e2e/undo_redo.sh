#!/usr/bin/env bash
# Ctrl+Z takes back a drag: the photos are back in their folder on disk and both lists show it; the
# previews show the lists' current entries. Ctrl+Shift+Z does the drag again.
source "$(dirname "$0")/lib/session.bash" "$@"

INBOX="$WORK/start/Inbox"
KEEP="$WORK/start/Keep"
mkdir -p "$INBOX" "$KEEP"
"$MAKE_JPEG" 64 48 ff0000 "$INBOX/p1.jpg"
"$MAKE_JPEG" 64 48 00ff00 "$INBOX/p2.jpg"
"$MAKE_JPEG" 64 48 0000ff "$INBOX/p3.jpg"
"$MAKE_JPEG" 64 48 ffff00 "$KEEP/k1.jpg"
p1=$(md5sum <"$INBOX/p1.jpg")
start_picsift "$WORK/start"
open_inbox_and_keep

# marked_in X Y W H: how many pixels of that rectangle of the window are not white (text, highlight).
marked_in() {
  import -window root -depth 8 "$WORK/shot.ppm"
  /usr/bin/python3 - "$WORK/shot.ppm" $((WIN_X + $1)) $((WIN_Y + $2)) "$3" "$4" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
magic, width, height, depth, pixels = data.split(maxsplit=4)
width = int(width)
x, y, w, h = (int(v) for v in sys.argv[2:6])
print(sum(1 for j in range(y, y + h) for i in range(x, x + w) if sum(pixels[(j * width + i) * 3:(j * width + i) * 3 + 3]) < 700))
PY
}
# rows_shown PANE_LEFT: how many of the first four rows of a list show a name.
rows_shown() {
  local row count=0
  for row in 0 1 2 3; do
    [ "$(marked_in $(($1 + 8 + 4)) $((8 + 104 + 2 + row * 20 + 3)) 120 14)" -gt 10 ] && count=$((count + 1))
  done
  echo $count
}
eventually() { local try; for try in $(seq 25); do "$@" && return 0; sleep 0.2; done; return 1; }
shows_rows() { [ "$(rows_shown "$1")" = "$2" ]; }
in_inbox() { [ -f "$INBOX/p1.jpg" ] && [ ! -e "$KEEP/p1.jpg" ]; }
in_keep() { [ -f "$KEEP/p1.jpg" ] && [ ! -e "$INBOX/p1.jpg" ]; }
preview_near() { close_to "$(window_pixel $(($1 + 8 + 92)) $((PREVIEW_TOP + 69)))" "$2"; }

drag $LEFT_LIST_X "$(entry_y 0)" $RIGHT_LIST_X "$(entry_y 2)"
eventually in_keep || fail "the drag did not move p1.jpg"
eventually shows_rows 216 2 || fail "after the drag the left list shows $(rows_shown 216) names, not 2"
eventually shows_rows 424 2 || fail "after the drag the right list shows $(rows_shown 424) names, not 2"
# p1.jpg is the right list's current entry, shown in its preview.
move_to $RIGHT_LIST_X "$(entry_y 1)"
eventually preview_near 424 ff0000 || fail "hovering p1.jpg in the right list does not show it"

xdotool key ctrl+z
eventually in_inbox || fail "Ctrl+Z did not bring p1.jpg back from Keep to Inbox"
[ "$(md5sum <"$INBOX/p1.jpg")" = "$p1" ] || fail "p1.jpg came back changed"
[ -z "$(ls -A "$XDG_DATA_HOME/Trash/files" 2>/dev/null)" ] || fail "Ctrl+Z left something in the trash"
eventually shows_rows 216 3 || fail "after Ctrl+Z the left list shows $(rows_shown 216) names, not 3"
eventually shows_rows 424 1 || fail "after Ctrl+Z the right list shows $(rows_shown 424) names, not 1"
# The right list's current entry went: the entry before it, k1.jpg, is current and shown, yellow.
eventually preview_near 424 ffff00 || fail "after Ctrl+Z the right preview does not show k1.jpg"
# p1.jpg is listed first again: hovering it shows it, red.
move_to $LEFT_LIST_X "$(entry_y 1)"; move_to $LEFT_LIST_X "$(entry_y 0)"
eventually preview_near 216 ff0000 || fail "hovering the first name after Ctrl+Z does not show p1.jpg"

xdotool key ctrl+shift+z
eventually in_keep || fail "Ctrl+Shift+Z did not move p1.jpg again"
[ "$(md5sum <"$KEEP/p1.jpg")" = "$p1" ] || fail "p1.jpg changed on the way"
eventually shows_rows 216 2 || fail "after Ctrl+Shift+Z the left list shows $(rows_shown 216) names, not 2"
eventually shows_rows 424 2 || fail "after Ctrl+Shift+Z the right list shows $(rows_shown 424) names, not 2"
move_to $RIGHT_LIST_X "$(entry_y 1)"
eventually preview_near 424 ff0000 || fail "hovering p1.jpg in the right list after Ctrl+Shift+Z does not show it"
echo "undo and redo: ok"
