#!/usr/bin/env bash
# On the machine itself (root): apt installs the package built by debian_package.sh with the packages it
# depends on, the installed picsift opens its main window with the icon from the icon theme, and apt
# removes it again, leaving nothing of it.
source "$(dirname "$0")/lib.bash"
if [ "$(id -u)" -ne 0 ]; then echo "SKIP: installing a package needs root"; exit 77; fi
if dpkg-query -W -f='${Status}' picsift 2>/dev/null | grep -q 'ok installed'; then
  echo "SKIP: picsift is installed on this machine already; the test leaves it alone"
  exit 77
fi
if [ -z "${IN_XVFB:-}" ]; then
  exec env IN_XVFB=1 xvfb-run -a -s '-screen 0 1280x1024x24' bash "$0" "$@"
fi
ID=$1
deb=$(realpath "$(ls "$2"/picsift_*.deb)")
WORK=$(mktemp -d /tmp/picsift-installed-XXXXXX)
PID=""
# Another apt run on the machine holds its locks for a while; wait for it rather than fail.
apt_get() {
  local try
  for try in 1 2 3 4 5 6; do
    if DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120 -y -q "$@" >"$WORK/apt-try.log" 2>&1; then
      cat "$WORK/apt-try.log" >>"$WORK/apt.log"
      return 0
    fi
    cat "$WORK/apt-try.log" >>"$WORK/apt.log"
    grep -q 'Could not get lock' "$WORK/apt-try.log" || return 1
    sleep 10
  done
  return 1
}
cleanup() {
  [ -n "$PID" ] && kill "$PID" 2>/dev/null
  apt_get purge picsift || true
  rm -rf "$WORK"
}
trap cleanup EXIT

apt_get install --no-install-recommends "$deb" || { cat "$WORK/apt.log"; fail "apt-get install $deb"; }
dpkg-query -W -f='${Status}' picsift | grep -q 'install ok installed' || fail "picsift is not installed"
diff -u <(expected_files "$ID" | sed 's|^|/usr/|') <(dpkg -L picsift | while read -r f; do [ -f "$f" ] && echo "$f"; done | LC_ALL=C sort) ||
  fail "the installed files differ"
[ "$(command -v picsift)" = /usr/bin/picsift ] || fail "picsift is not on the PATH: $(command -v picsift)"
[ "$(man -w picsift)" = /usr/share/man/man1/picsift.1.gz ] || fail "man does not find the page: $(man -w picsift)"
desktop-file-validate "/usr/share/applications/$ID.desktop" || fail "the installed desktop file does not validate"

# Started as the menu starts it, from the desktop file's Exec line, in a folder of its own.
mkdir "$WORK/home"
exec_line=$(sed -n 's/^Exec=//p' "/usr/share/applications/$ID.desktop")
(cd "$WORK/home" && env XDG_DATA_HOME="$WORK/home/.local/share" QT_QPA_PLATFORM=xcb $exec_line >"$WORK/picsift.log" 2>&1) &
PID=$!
WID=$(timeout 15 xdotool search --sync --onlyvisible --name '^Form1$' | head -1) || { cat "$WORK/picsift.log"; fail "no main window"; }
startup_class=$(sed -n 's/^StartupWMClass=//p' "/usr/share/applications/$ID.desktop")
[ "$(xprop -id "$WID" WM_CLASS)" = "WM_CLASS(STRING) = \"picsift\", \"$startup_class\"" ] ||
  fail "window class $(xprop -id "$WID" WM_CLASS), the menu entry says $startup_class"
# The theme's icon comes in the installed PNG sizes, 22 x 22 among them; the built-in SVG is drawn at 16,
# 32, 64 and 128 only.
sizes=$(xprop -id "$WID" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
[[ "$sizes" == *"Icon (22 x 22)"* ]] || fail "the window's icon is not the theme's: ${sizes:-none}"
kill "$PID"; wait "$PID" 2>/dev/null || true
PID=""

apt_get remove picsift || { cat "$WORK/apt.log"; fail "apt-get remove picsift"; }
dpkg-query -W -f='${Status}' picsift 2>/dev/null | grep -q 'ok installed' && fail "picsift is still installed"
for f in $(expected_files "$ID"); do [ ! -e "/usr/$f" ] || fail "/usr/$f is left after removal"; done
echo "installed package: ok"
