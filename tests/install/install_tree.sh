#!/usr/bin/env bash
# `cmake --install` and `make install` put the program and its desktop files under the prefix, staged
# under DESTDIR: /usr/local by default, PREFIX where given. `make uninstall` takes them away again.
source "$(dirname "$0")/lib.bash"
SOURCE=$(realpath "$(dirname "$0")/../..")
BUILD=$(realpath "$1")
ID=$2
STAGE=$(mktemp -d /tmp/picsift-install-XXXXXX)
keep_install_record "$BUILD"
trap 'restore_install_record; rm -rf "$STAGE"' EXIT

# check_tree ROOT: ROOT holds an installation and nothing else.
check_tree() {
  local root=$1
  diff -u <(expected_files "$ID") <(cd "$root" && find . -type f -printf '%P\n' | LC_ALL=C sort) ||
    fail "unexpected files under $root"
  [ -x "$root/bin/picsift" ] || fail "bin/picsift is not executable"
  ! readelf -d "$root/bin/picsift" | grep -q 'R.*PATH' || fail "the installed program keeps a run path"
  for size in "${ICON_SIZES[@]}"; do
    local png="$root/share/icons/hicolor/${size}x$size/apps/$ID.png"
    [ "$(identify -format '%m %wx%h' "$png")" = "PNG ${size}x$size" ] || fail "$png: $(identify "$png")"
  done
  cmp -s "$root/share/icons/hicolor/scalable/apps/$ID.svg" "$SOURCE/data/$ID.svg" || fail "the SVG icon differs"
  zcat "$root/share/man/man1/picsift.1.gz" | cmp -s - "$SOURCE/data/picsift.1" || fail "the manual page differs"
}

DESTDIR="$STAGE/cmake" cmake --install "$BUILD" >/dev/null
[ "$(ls -A "$STAGE/cmake")" = usr ] && [ "$(ls -A "$STAGE/cmake/usr")" = local ] ||
  fail "cmake --install did not install under /usr/local: $(find "$STAGE/cmake" -maxdepth 3)"
check_tree "$STAGE/cmake/usr/local"

make -s -C "$SOURCE" install BUILD="$BUILD" PREFIX=/opt/picsift DESTDIR="$STAGE/make" >/dev/null
check_tree "$STAGE/make/opt/picsift"
file -L "$STAGE/make/opt/picsift/bin/picsift" | grep -q ', stripped' || fail "make install did not strip the program"

make -s -C "$SOURCE" uninstall BUILD="$BUILD" >/dev/null
left=$(find "$STAGE/make" -type f)
[ -z "$left" ] || fail "make uninstall left: $left"
echo "install tree: ok"
