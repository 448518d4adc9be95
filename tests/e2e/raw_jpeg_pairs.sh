#!/usr/bin/env bash
# A photo shot as RAW+JPEG keeps its RAW and sidecar: dragging the JPEG to the other pane moves all
# three, and deleting another JPEG puts its RAW in the trash with it. The lists show the JPEGs only.
source "$(dirname "$0")/lib/session.bash" "$@"

mkdir -p "$WORK/start/Inbox" "$WORK/start/Keep"
"$MAKE_JPEG" 64 48 ff0000 "$WORK/start/Inbox/IMG_0001.JPG"
"$MAKE_JPEG" 64 48 00ff00 "$WORK/start/Inbox/IMG_0002.JPG"
head -c 20000 /dev/urandom >"$WORK/start/Inbox/IMG_0001.CR3"
echo '<x:xmpmeta xmlns:x="adobe:ns:meta/"/>' >"$WORK/start/Inbox/IMG_0001.xmp"
head -c 20000 /dev/urandom >"$WORK/start/Inbox/IMG_0002.nef"
raw1=$(md5sum <"$WORK/start/Inbox/IMG_0001.CR3")
xmp1=$(md5sum <"$WORK/start/Inbox/IMG_0001.xmp")
raw2=$(md5sum <"$WORK/start/Inbox/IMG_0002.nef")
start_picsift "$WORK/start"
open_inbox_and_keep

drag $LEFT_LIST_X "$(entry_y 0)" $RIGHT_LIST_X "$(entry_y 2)"
[ -f "$WORK/start/Keep/IMG_0001.JPG" ] || fail "IMG_0001.JPG was not moved"
[ "$(md5sum <"$WORK/start/Keep/IMG_0001.CR3")" = "$raw1" ] || fail "IMG_0001.CR3 did not arrive unchanged"
[ "$(md5sum <"$WORK/start/Keep/IMG_0001.xmp")" = "$xmp1" ] || fail "IMG_0001.xmp did not arrive unchanged"
[ "$(ls "$WORK/start/Inbox")" = "$(printf 'IMG_0002.JPG\nIMG_0002.nef')" ] || fail "Inbox holds $(ls "$WORK/start/Inbox")"

# IMG_0002.JPG is now the first entry of the left list, and the preview shows it.
move_to $LEFT_LIST_X "$(entry_y 0)"
close_to "$(window_pixel $((LEFT_PREVIEW_LEFT + 92)) $((PREVIEW_TOP + 69)))" 00ff00 || fail "IMG_0002.JPG is not the first entry"
xdotool click 3; sleep 0.5
xdotool key d; sleep 0.5
[ "$(ls "$WORK/start/Inbox")" = "" ] || fail "Inbox still holds $(ls "$WORK/start/Inbox")"
trash-list >"$WORK/trashed"  # whole: grep -q would close the pipe on trash-list as it writes
grep -qF "$WORK/start/Inbox/IMG_0002.nef" "$WORK/trashed" || fail "trash-list does not show IMG_0002.nef"
echo 0 | trash-restore "$WORK/start/Inbox/IMG_0002.nef" >/dev/null || fail "trash-restore failed"
[ "$(md5sum <"$WORK/start/Inbox/IMG_0002.nef")" = "$raw2" ] || fail "IMG_0002.nef came back changed"
[ -f "$XDG_DATA_HOME/Trash/files/IMG_0002.JPG" ] || fail "the photo left the trash with its RAW"
echo "RAW+JPEG pairs: ok"
