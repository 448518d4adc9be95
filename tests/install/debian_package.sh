#!/usr/bin/env bash
# CPack builds picsift_VERSION_ARCH.deb into OUTPUT: the installation under /usr, with the Debian 12
# packages of Qt 6 and libjpeg-turbo it needs as dependencies, and the Qt plugins no linker sees.
source "$(dirname "$0")/lib.bash"
BUILD=$(realpath "$1")
ID=$2
OUTPUT=$3
rm -rf "$OUTPUT"
cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$OUTPUT" >"$OUTPUT.log" 2>&1 || { cat "$OUTPUT.log"; fail "cpack"; }
debs=("$OUTPUT"/picsift_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single package in $OUTPUT: ${debs[*]}"
deb=${debs[0]}
dpkg-deb -f "$deb"

[ "$(dpkg-deb -f "$deb" Package)" = picsift ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture"
[ "$(basename "$deb")" = "picsift_$(dpkg-deb -f "$deb" Version)_$(dpkg --print-architecture).deb" ] ||
  fail "file name $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6 libjpeg62-turbo libc6 libstdc++6 \
  qt6-qpa-plugins libqt6svg6 hicolor-icon-theme fonts-liberation; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
# Computed, so each library comes with the lowest version the program was linked against.
[[ "$depends" == *"libqt6widgets6 (>= 6."* ]] || fail "no computed version for Qt: $depends"
[[ "$depends" != *-dev* ]] || fail "Depends names a development package: $depends"

diff -u <(expected_files "$ID" | sed 's|^|usr/|') \
  <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | LC_ALL=C sort) ||
  fail "the package's files differ"
dpkg-deb -c "$deb" | awk '{print $1, $2, $6}' | grep -v '^d' | grep -Ev '^-rw-r--r-- root/root|^-rwxr-xr-x root/root \./usr/bin/picsift$' &&
  fail "files with unexpected owners or modes"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/picsift >"$OUTPUT/picsift" || fail "no program in the package"
file "$OUTPUT/picsift" | grep -q ', stripped' || fail "the packaged program is not stripped"
rm "$OUTPUT/picsift"
echo "debian package: ok"
