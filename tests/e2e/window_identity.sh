#!/usr/bin/env bash
# The windows carry Picsift's icon, and the main window's class is the one the menu entry names, so that
# task bars group the window under the entry and show its icon.
source "$(dirname "$0")/lib/session.bash" "$@"
DESKTOP_FILE=$(ls "$(dirname "$0")"/../../data/*.desktop)

mkdir "$WORK/photos"
"$MAKE_JPEG" 64 48 ff0000 "$WORK/photos/a.jpg"
start_picsift "$WORK/photos"

wm_class=$(xprop -id "$WID" WM_CLASS)
[ "$wm_class" = 'WM_CLASS(STRING) = "picsift", "Picsift"' ] || fail "main window class: $wm_class"
startup_class=$(sed -n 's/^StartupWMClass=//p' "$DESKTOP_FILE")
[ "$wm_class" = "WM_CLASS(STRING) = \"picsift\", \"$startup_class\"" ] ||
  fail "StartupWMClass=$startup_class does not match $wm_class"

# has_icon WINDOW: the window offers an icon drawn at several sizes (the built-in SVG, when the icon
# theme has none installed).
has_icon() {
  local sizes
  sizes=$(xprop -id "$1" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
  [[ "$sizes" == *"Icon (16 x 16)"*"Icon (128 x 128)"* ]] || fail "window $1 has icons: ${sizes:-none}"
}
has_icon "$WID"

move_to $LEFT_LIST_X "$(entry_y 0)"
xdotool click 3; sleep 0.5
xdotool key r
DIALOG=$(timeout 10 xdotool search --sync --onlyvisible --name '^Rename$' | head -1) || fail "no rename dialog"
has_icon "$DIALOG"
xdotool key Escape; sleep 0.3
echo "window identity: ok"
