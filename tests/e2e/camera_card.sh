#!/usr/bin/env bash
# A camera card as desktops mount it (exFAT through FUSE: no rename flags, no hard links, letter case
# ignored) in the right pane, the home disk in the left: copy, move and a same-named photo's replacement
# onto the card, then a delete on the card that trash-cli restores. Needs root to mount the card image.
source "$(dirname "$0")/lib/session.bash" "$@"

SKIP=77
[ "$(id -u)" -eq 0 ] || { echo "skipped: mounting a card image needs root"; exit $SKIP; }
for tool in mkfs.exfat mount.exfat-fuse losetup; do
  command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit $SKIP; }
done
[ -e /dev/fuse ] || { echo "skipped: no /dev/fuse"; exit $SKIP; }

INBOX="$WORK/start/Inbox"
CARD="$WORK/start/Keep"
mkdir -p "$INBOX" "$CARD"
truncate -s 64M "$WORK/card.img"
mkfs.exfat "$WORK/card.img" >/dev/null
LOOP=$(losetup -f --show "$WORK/card.img")
unmount_card() {
  if [ -n "$PICSIFT_PID" ]; then  # the program first, so that nothing holds the card
    kill "$PICSIFT_PID" 2>/dev/null || true
    wait "$PICSIFT_PID" 2>/dev/null || true
    PICSIFT_PID=""
  fi
  local try
  for try in 1 2 3 4 5 6 7 8 9 10; do
    mountpoint -q "$CARD" || break
    umount "$CARD" 2>/dev/null || sleep 0.3
  done
  mountpoint -q "$CARD" && umount -l "$CARD"
  losetup -d "$LOOP" 2>/dev/null || true
  cleanup
}
trap unmount_card EXIT
mount.exfat-fuse "$LOOP" "$CARD" || { echo "skipped: the exFAT image cannot be mounted"; exit $SKIP; }

"$MAKE_JPEG" 64 48 ff0000 "$INBOX/IMG_0001.JPG"
"$MAKE_JPEG" 64 48 00ff00 "$INBOX/IMG_0002.JPG"
"$MAKE_JPEG" 64 48 00ffff "$INBOX/img_0100.jpg"
"$MAKE_JPEG" 64 48 ffff00 "$CARD/IMG_0100.JPG"
touch -d '2024-05-01 12:00:00' "$INBOX"/*
declare -A SUM
for f in "$INBOX"/* "$CARD"/*; do SUM[$(basename "$f")]=$(md5sum <"$f"); done
same() { [ "$(md5sum <"$1")" = "${SUM[$2]}" ] || fail "$1 is not $2 byte for byte"; }
listing() { (cd "$1" && ls -A | grep -v '^\.Trash' | tr '\n' ' '); }
# What the card's list shows in the middle of row I's preview, after hovering it.
card_preview_of_row() {
  move_to $RIGHT_LIST_X "$(entry_y "$1")"
  sleep 0.3
  window_pixel $((RIGHT_PREVIEW_LEFT + 92)) $((PREVIEW_TOP + 69))
}

start_picsift "$WORK/start"
open_inbox_and_keep

# Shift-drag: a copy onto the card, with the photo's date.
drag $LEFT_LIST_X "$(entry_y 0)" $RIGHT_LIST_X "$(entry_y 0)" shift
same "$CARD/IMG_0001.JPG" IMG_0001.JPG
same "$INBOX/IMG_0001.JPG" IMG_0001.JPG
[ "$(stat -c %Y "$CARD/IMG_0001.JPG")" = "$(stat -c %Y "$INBOX/IMG_0001.JPG")" ] || fail "the copy lost its date"

# A plain drag: a move onto the card.
drag $LEFT_LIST_X "$(entry_y 1)" $RIGHT_LIST_X "$(entry_y 0)"
same "$CARD/IMG_0002.JPG" IMG_0002.JPG
[ ! -e "$INBOX/IMG_0002.JPG" ] || fail "IMG_0002.JPG is still in the inbox after the move"

# img_0100.jpg onto a card that holds IMG_0100.JPG: the card's photo goes to the card's trash.
drag $LEFT_LIST_X "$(entry_y 1)" $RIGHT_LIST_X "$(entry_y 0)"
[ "$(listing "$INBOX")" = "IMG_0001.JPG " ] || fail "the inbox holds $(listing "$INBOX")"
[ "$(listing "$CARD")" = "IMG_0001.JPG IMG_0002.JPG img_0100.jpg " ] || fail "the card holds $(listing "$CARD")"
same "$CARD/img_0100.jpg" img_0100.jpg
same "$CARD/.Trash-0/files/IMG_0100.JPG" IMG_0100.JPG

# The card's list shows what is on the card, and follows the pointer after the drops.
close_to "$(card_preview_of_row 2)" 00ffff || fail "row 3 of the card does not preview img_0100.jpg"
close_to "$(card_preview_of_row 0)" ff0000 || fail "row 1 of the card does not preview IMG_0001.JPG"

# Delete on the card, from the menu; trash-cli finds it in the card's trash and restores it.
xdotool click 3; sleep 0.5
xdotool key d; sleep 0.5
[ "$(listing "$CARD")" = "IMG_0002.JPG img_0100.jpg " ] || fail "after the delete the card holds $(listing "$CARD")"
close_to "$(card_preview_of_row 0)" 00ff00 || fail "after the delete row 1 of the card does not preview IMG_0002.JPG"
trash-list >"$WORK/trashed"
grep -qF "$CARD/IMG_0001.JPG" "$WORK/trashed" || fail "trash-list does not show IMG_0001.JPG: $(cat "$WORK/trashed")"
(cd "$CARD" && echo 0 | trash-restore "$CARD/IMG_0001.JPG" >/dev/null) || fail "trash-restore failed"
same "$CARD/IMG_0001.JPG" IMG_0001.JPG
echo "camera card: ok"
