#!/usr/bin/env bash
# One sitting of sorting photos, in one run of the program: after every step the screen (highlighted
# rows, previews, check marks, the zoom window) and the folders show what the user expects.
source "$(dirname "$0")/lib/session.bash" "$@"

INBOX="$WORK/start/Inbox"
KEEP="$WORK/start/Keep"
mkdir -p "$INBOX" "$KEEP"
declare -A COLOUR=(
  [p1.jpg]=ff0000 [p2.jpg]=00ff00 [p3.jpg]=0000ff [p4.jpg]=ffff00 [p5.jpg]=ff00ff
  [p6.jpg]=00ffff [p7.jpg]=ff8000 [p8.jpg]=8000ff [k1.jpg]=804000 [k2.jpg]=008080
)
for name in "${!COLOUR[@]}"; do
  case $name in k*) folder=$KEEP ;; *) folder=$INBOX ;; esac
  "$MAKE_JPEG" 64 48 "${COLOUR[$name]}" "$folder/$name"
done
declare -A SUM
for f in "$INBOX"/*.jpg "$KEEP"/*.jpg; do SUM[$(basename "$f")]=$(md5sum <"$f"); done

# ---- what the screen shows ----
# One screenshot per check; the pixel reader answers several questions about it at once.
cat >"$WORK/pixels.py" <<'EOF'
import sys
data = open(sys.argv[1], 'rb').read()
magic, width, height, depth, pixels = data.split(maxsplit=4)
width = int(width)
def rgb(x, y):
    i = (y * width + x) * 3
    return pixels[i:i + 3]
args = sys.argv[2:]
while args:
    what = args.pop(0)
    if what == 'rgb':
        x, y = int(args.pop(0)), int(args.pop(0))
        print(rgb(x, y).hex())
    elif what == 'dark':  # pixels darker than mid-grey in a rectangle
        x, y, w, h = (int(args.pop(0)) for _ in range(4))
        print(sum(1 for j in range(y, y + h) for i in range(x, x + w) if sum(rgb(i, j)) < 300))
EOF
snap() { import -window root -depth 8 "$WORK/shot.ppm"; }
ask() { /usr/bin/python3 "$WORK/pixels.py" "$WORK/shot.ppm" "$@"; }

pane_of() { case $1 in left) echo 216 ;; right) echo 424 ;; esac; }
list_x() { echo $(($(pane_of "$1") + 8 + 30)); }
row_y() { entry_y "$1"; }

# highlighted PANE: the rows (0 to 5) drawn highlighted, as a space-separated list.
highlighted() {
  local x=$((WIN_X + $(pane_of "$1") + 8 + 140)) rows="" row args=()
  snap
  for row in 0 1 2 3 4 5; do args+=(rgb "$x" $((WIN_Y + $(row_y $row)))); done
  row=0
  while read -r colour; do
    [ "$colour" != ffffff ] && rows="$rows $row"
    row=$((row + 1))
  done < <(ask "${args[@]}")
  echo "${rows# }"
}
# preview PANE: the colour in the middle of a 64 x 48 picture's preview (184 x 138).
preview() { snap; ask rgb $((WIN_X + $(pane_of "$1") + 8 + 92)) $((WIN_Y + PREVIEW_TOP + 69)); }

# The checks below look again for a few seconds before they fail: a loaded machine may paint late.
eventually() { # eventually COMMAND...: true once the command is, within five seconds
  local try
  for try in $(seq 25); do "$@" && return 0; sleep 0.2; done
  return 1
}
rows_are() { [ "$(highlighted "$1")" = "$2" ]; }
preview_is() { close_to "$(preview "$1")" "${COLOUR[$2]}"; }
folder_holds() { [ "$(cd "$1" && ls | sort | tr '\n' ' ')" = "$2 " ]; }

expect_rows() { # expect_rows PANE "ROWS" WHAT
  eventually rows_are "$1" "$2" || fail "$3: the $1 list highlights rows '$(highlighted "$1")', not '$2'"
}
expect_preview() { # expect_preview PANE NAME WHAT
  eventually preview_is "$1" "$2" || fail "$3: the $1 preview shows $(preview "$1"), not $2 (${COLOUR[$2]})"
}
# expect_on_disk FOLDER "NAMES" WHAT: the folder holds exactly these photos, unchanged. The program
# holds input off while a file operation finishes: the next step waits for it.
expect_on_disk() {
  eventually folder_holds "$1" "$2" || fail "$3: $(basename "$1") holds '$(cd "$1" && ls | tr '\n' ' ')', not '$2'"
  local name; for name in $2; do
    [ "$(md5sum <"$1/$name")" = "${SUM[$name]}" ] || fail "$3: $name changed"
  done
  sleep 0.3
}
expect_trashed() { # expect_trashed NAME WHAT
  [ "$(md5sum <"$XDG_DATA_HOME/Trash/files/$1")" = "${SUM[$1]}" ] || fail "$2: $1 is not in the trash unchanged"
}

hover() { move_to "$(list_x "$1")" "$(row_y "$2")"; }
# drag_rows FROM_PANE ROW TO_PANE ROW [shift]
drag_rows() { drag "$(list_x "$1")" "$(row_y "$2")" "$(list_x "$3")" "$(row_y "$4")" "${5:-}"; }
# menu PANE ROW KEY: right-click a row and press an access key in the menu.
menu() { hover "$1" "$2"; xdotool click 3; sleep 0.4; xdotool key "$3"; sleep 0.5; }

# marks PANE ROW: the check marks of "&Auto Show" and "&Sorted" in the menu opened on a row, as two
# words, "on" or "off" each. The menu opens at the pointer; each mark's box lies 8 to 20 pixels right of it,
# 26 to 39 (Auto Show) and 70 to 83 (Sorted) pixels below.
marks() {
  hover "$1" "$2"; xdotool click 3; sleep 0.4
  snap
  xdotool key Escape; sleep 0.3
  local x=$((WIN_X + $(list_x "$1") + 10)) y=$((WIN_Y + $(row_y "$2"))) dark result=""
  for dark in $(ask dark "$x" $((y + 28)) 9 10 dark "$x" $((y + 72)) 9 10); do
    [ "$dark" -gt 4 ] && result="$result on" || result="$result off"
  done
  echo "${result# }"
}
marks_are() { [ "$(marks "$1" 0)" = "$2" ]; }
expect_marks() { # expect_marks PANE "on on" WHAT
  eventually marks_are "$1" "$2" || fail "$3: the $1 menu shows Auto Show and Sorted as '$(marks "$1" 0)', not '$2'"
}

# rows_show WHAT PANE NAME...: hovering row by row previews these photos in this order.
rows_show() {
  local what=$1 pane=$2 row=0 name; shift 2
  for name in "$@"; do
    move_to $(($(list_x "$pane") + 6)) "$(row_y $row)"  # a small movement, also where the pointer rests
    hover "$pane" $row
    expect_preview "$pane" "$name" "$what, row $row"
    row=$((row + 1))
  done
}

start_picsift "$WORK/start"

# 1. Open the two folders.
open_inbox_and_keep
expect_rows left "" "opened"
expect_rows right "" "opened"
expect_marks left "on on" "opened"

# 2. Hover down five names: each is highlighted in turn, and shown (the first once another was).
hover left 1
for row in 0 1 2 3 4; do
  hover left $row
  expect_rows left "$row" "hover $row"
done
for row in 1 2 3 4; do
  hover left $row
  expect_preview left "p$((row + 1)).jpg" "hover $row"
done

# 3. Drop p5 on the right list, where it lands under the pointer.
drag_rows left 4 right 2
expect_on_disk "$INBOX" "p1.jpg p2.jpg p3.jpg p4.jpg p6.jpg p7.jpg p8.jpg" "drop p5"
expect_on_disk "$KEEP" "k1.jpg k2.jpg p5.jpg" "drop p5"
expect_rows left "3" "drop p5"            # the entry before it is current in the source ...
expect_preview left p4.jpg "drop p5"      # ... and shown
expect_rows right "2" "drop p5"           # the target knows where the pointer is at once
expect_preview right p5.jpg "drop p5"

# 4. Hover the target: it follows the pointer.
for row in 0 1 2; do
  hover right $row
  expect_rows right "$row" "hover the target, row $row"
done
rows_show "step 4" right k1.jpg k2.jpg p5.jpg

# 5. Shift-drop k1 back: a copy; the source keeps its entries and its current entry.
hover right 0
drag_rows right 0 left 0 shift
expect_on_disk "$INBOX" "k1.jpg p1.jpg p2.jpg p3.jpg p4.jpg p6.jpg p7.jpg p8.jpg" "copy k1"
expect_on_disk "$KEEP" "k1.jpg k2.jpg p5.jpg" "copy k1"
expect_rows right "0" "copy k1"
expect_preview right k1.jpg "copy k1"
expect_rows left "0" "copy k1"
expect_preview left k1.jpg "copy k1"
rows_show "step 5" left k1.jpg p1.jpg p2.jpg

# 6. Delete p2 from the menu: to the trash; the entry before it is current and shown.
menu left 2 d
expect_on_disk "$INBOX" "k1.jpg p1.jpg p3.jpg p4.jpg p6.jpg p7.jpg p8.jpg" "delete p2"
expect_trashed p2.jpg "delete p2"
expect_rows left "1" "delete p2"
expect_preview left p1.jpg "delete p2"

# 7. Rename p3 to p3b.jpg: the file keeps its content under the new name, in the same row.
hover left 3; hover left 2
expect_preview left p3.jpg "before rename"
xdotool click 3; sleep 0.4; xdotool key r
timeout 10 xdotool search --sync --onlyvisible --name '^Rename$' >/dev/null || fail "no rename dialog"
sleep 0.3; xdotool type --delay 20 p3b.jpg; xdotool key Return; sleep 0.5
SUM[p3b.jpg]=${SUM[p3.jpg]}; COLOUR[p3b.jpg]=${COLOUR[p3.jpg]}
expect_on_disk "$INBOX" "k1.jpg p1.jpg p3b.jpg p4.jpg p6.jpg p7.jpg p8.jpg" "rename p3"
rows_show "step 7" left k1.jpg p1.jpg p3b.jpg p4.jpg

# 8. Auto Show off: the mark goes, hovering previews nothing, and highlights nothing new.
menu left 0 a
expect_marks left "off on" "Auto Show off"
expect_marks right "on on" "Auto Show off in the other pane"
shown=$(preview left)
hover left 1; hover left 2
[ "$(preview left)" = "$shown" ] || fail "Auto Show off: hovering still previews"

# 9. Ctrl-click p1 and p4 and drag them to the right list: both move.
hover left 1; xdotool click 1; sleep 0.2
hover left 3; xdotool keydown ctrl click 1 keyup ctrl; sleep 0.2
expect_rows left "1 3" "select p1 and p4"
drag_rows left 3 right 1
expect_on_disk "$INBOX" "k1.jpg p3b.jpg p6.jpg p7.jpg p8.jpg" "move p1 and p4"
expect_on_disk "$KEEP" "k1.jpg k2.jpg p1.jpg p4.jpg p5.jpg" "move p1 and p4"
rows_show "step 9" right k1.jpg k2.jpg p1.jpg p4.jpg p5.jpg

# 10. Ctrl-click p6 and p7 and delete them from the menu: both go to the trash.
hover left 2; xdotool click 1; sleep 0.2
hover left 3; xdotool keydown ctrl click 1 keyup ctrl; sleep 0.2
expect_rows left "2 3" "select p6 and p7"
menu left 3 d
expect_on_disk "$INBOX" "k1.jpg p3b.jpg p8.jpg" "delete p6 and p7"
expect_trashed p6.jpg "delete p6 and p7"
expect_trashed p7.jpg "delete p6 and p7"

# 11. Auto Show on: the mark is back and hovering previews again, one row highlighted.
menu left 0 a
expect_rows left "0" "Auto Show on"          # the entry under the pointer is current ...
expect_preview left k1.jpg "Auto Show on"    # ... and shown, not the picture the deletion left
expect_marks left "on on" "Auto Show on"
rows_show "step 11" left k1.jpg p3b.jpg p8.jpg
expect_rows left "2" "Auto Show on"

# 12. Zoom p3b and close the zoom window with Ctrl+C.
menu left 1 z
ZID=$(timeout 10 xdotool search --sync --onlyvisible --name '^Zoom In$' | head -1) || fail "no Zoom In window"
eval "$(xdotool getwindowgeometry --shell "$ZID")"
[ "$WIDTH"x"$HEIGHT" = 64x48 ] || fail "zoom: the window is ${WIDTH}x$HEIGHT, not 64x48"
snap; close_to "$(ask rgb $((X + 32)) $((Y + 24)))" "${COLOUR[p3b.jpg]}" || fail "zoom: the window does not show p3b.jpg"
xdotool key ctrl+c; sleep 0.5
[ -z "$(xdotool search --onlyvisible --name '^Zoom In$' 2>/dev/null)" ] || fail "Ctrl+C did not close the zoom window"

# 13. Sorted off: the folder's own order, mark off; Sorted on: natural order again, mark on.
menu left 0 s
expect_marks left "on off" "Sorted off"
mapfile -t own < <(cd "$INBOX" && ls -U | grep -i '\.jpg$')
rows_show "step 13" left "${own[@]}"
menu left 0 s
expect_marks left "on on" "Sorted on"
rows_show "step 13" left k1.jpg p3b.jpg p8.jpg
expect_on_disk "$INBOX" "k1.jpg p3b.jpg p8.jpg" "Sorted on"
expect_on_disk "$KEEP" "k1.jpg k2.jpg p1.jpg p4.jpg p5.jpg" "Sorted on"

# 14. Drop k1 on the right list, whose folder has a k1 already: nothing changes, and a message says why.
drag_rows left 0 right 0
BOX=$(timeout 10 xdotool search --sync --onlyvisible --name '^Picsift$' | head -1) ||
  fail "drop k1 onto Keep: no message says why nothing changed"
xdotool windowfocus --sync "$BOX" key Return; sleep 0.5
[ -z "$(xdotool search --onlyvisible --name '^Picsift$' 2>/dev/null)" ] || fail "drop k1 onto Keep: the message stays"
expect_on_disk "$INBOX" "k1.jpg p3b.jpg p8.jpg" "drop k1 onto Keep"
expect_on_disk "$KEEP" "k1.jpg k2.jpg p1.jpg p4.jpg p5.jpg" "drop k1 onto Keep"
rows_show "after the message" left k1.jpg p3b.jpg p8.jpg

# 15. Auto Show off on the right; k2 and p4 selected, with p1 between them unselected; a Shift-press on
#     k2 copies exactly those two, not the range from the anchor.
menu right 0 a
hover right 1; xdotool click 1; sleep 0.2
hover right 3; xdotool keydown ctrl click 1 keyup ctrl; sleep 0.2
expect_rows right "1 3" "select k2 and p4"
drag_rows right 1 left 0 shift
expect_on_disk "$INBOX" "k1.jpg k2.jpg p3b.jpg p4.jpg p8.jpg" "Shift-drag k2 and p4"
expect_on_disk "$KEEP" "k1.jpg k2.jpg p1.jpg p4.jpg p5.jpg" "Shift-drag k2 and p4"
expect_rows right "1 3" "Shift-drag k2 and p4: a copy keeps the selection"
menu right 0 a
expect_marks right "on on" "Auto Show on again"

# 16. Rename p8 to ../Keep/p8.jpg: the right list, which shows Keep, has it at once; the left shows the
#     entry before it.
hover left 4
expect_preview left p8.jpg "before rename by path"
xdotool click 3; sleep 0.4; xdotool key r
timeout 10 xdotool search --sync --onlyvisible --name '^Rename$' >/dev/null || fail "no rename dialog"
sleep 0.3; xdotool type --delay 20 ../Keep/p8.jpg; xdotool key Return; sleep 0.5
expect_on_disk "$INBOX" "k1.jpg k2.jpg p3b.jpg p4.jpg" "rename p8 by path"
expect_on_disk "$KEEP" "k1.jpg k2.jpg p1.jpg p4.jpg p5.jpg p8.jpg" "rename p8 by path"
expect_rows left "3" "rename p8 by path"
expect_preview left p4.jpg "rename p8 by path"
rows_show "step 16" right k1.jpg k2.jpg p1.jpg p4.jpg p5.jpg p8.jpg

# 17. The left pane opens Keep: the first hover over the row last shown in Inbox shows Keep's photo there.
hover left 2
expect_preview left p3b.jpg "before opening Keep"
focus_dirs 216; xdotool key End Up Return; sleep 0.5; xdotool key End Return; sleep 0.5
hover left 2
expect_rows left "2" "Keep opened on the left"
expect_preview left p1.jpg "Keep opened on the left"
echo "culling session: ok"
