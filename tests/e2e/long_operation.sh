#!/usr/bin/env bash
# A move that takes seconds: meanwhile the window repaints, answers the window manager's ping and drops
# clicks and keys; afterwards files and lists are as after the same move done at once.
source "$(dirname "$0")/lib/session.bash" "$@"
PROBE="$(dirname "$0")/lib/x11_probe.py"

mkdir -p "$WORK/start/Inbox" "$WORK/start/Keep"
"$MAKE_JPEG" 64 48 ff0000 "$WORK/start/Inbox/p1.jpg"
"$MAKE_JPEG" 64 48 00ff00 "$WORK/start/Inbox/p2.jpg"
"$MAKE_JPEG" 64 48 0000ff "$WORK/start/Inbox/p3.jpg"
p1=$(md5sum <"$WORK/start/Inbox/p1.jpg")
export PICSIFT_FILE_OPERATION_DELAY_MS=6000   # each file of an operation takes this much longer
start_picsift "$WORK/start"
open_inbox_and_keep
# Points on both lists, below their entries, and their colours.
lists="$((WIN_X + LEFT_LIST_X + 100)),$((WIN_Y + $(entry_y 5))) $((WIN_X + RIGHT_LIST_X + 100)),$((WIN_Y + $(entry_y 5)))"
before=$(/usr/bin/python3 "$PROBE" colours $lists)

still_moving() { [ -e "$WORK/start/Inbox/p1.jpg" ] && [ ! -e "$WORK/start/Keep/p1.jpg" ]; }

drag $LEFT_LIST_X "$(entry_y 0)" $RIGHT_LIST_X "$(entry_y 2)"
still_moving || fail "the move was over at once: the test did not slow it down"

# Input now would act on lists that the move is about to change: hover, click and a key on the source list.
move_to $LEFT_LIST_X "$(entry_y 1)"
xdotool click 1
xdotool key Down

# A close request is refused (closing would cut the move short); the desktop asks whether the window is
# alive; a window laid over it and taken away again uncovers the lists, which are painted again at once.
after=$(/usr/bin/python3 "$PROBE" close "$WID" -- ping "$WID" 1 -- cover "$WIN_X" "$WIN_Y" "$WIDTH" "$HEIGHT" 0.3 $lists) ||
  fail "no answer to _NET_WM_PING during the move"
[ "$after" = "$before" ] || fail "the lists were not painted again: $before before, $after after"
still_moving || fail "the move ended before the checks above were done: they proved nothing"

for _ in $(seq 50); do still_moving || break; sleep 0.2; done
still_moving && fail "the move did not end"
sleep 0.5
[ "$(md5sum <"$WORK/start/Keep/p1.jpg")" = "$p1" ] || fail "p1.jpg changed on the way"
[ -f "$WORK/start/Inbox/p2.jpg" ] && [ -f "$WORK/start/Inbox/p3.jpg" ] || fail "p2.jpg or p3.jpg was touched"
# As after a quick move: p2, the entry that followed p1, is current and shown; the input was dropped.
close_to "$(window_pixel $((LEFT_PREVIEW_LEFT + 30)) $((PREVIEW_TOP + 20)))" 00ff00 ||
  fail "the left preview does not show p2: input given during the move was acted on"

kill -0 "$PICSIFT_PID" && xdotool search --onlyvisible --name '^Form1$' >/dev/null || fail "the window was closed"

# Input reaches the window again.
move_to $LEFT_LIST_X "$(entry_y 0)"
move_to $LEFT_LIST_X "$(entry_y 1)"
close_to "$(window_pixel $((LEFT_PREVIEW_LEFT + 30)) $((PREVIEW_TOP + 20)))" 0000ff || fail "hover shows no p3 after the move"
echo "long operation: ok"
