#!/bin/bash
# Builds libjpeg-turbo from Debian's source package with libFuzzer's instrumentation and the
# sanitizers (a static library, without its SIMD code, which the instrumentation cannot see) and
# installs it under OUT/install, for tests/fuzz to link. The decoder's edges are counted but its
# comparisons are not traced: in its pixel loops that tracing took half the time of every run, and
# its markers are single bytes that mutation finds without it. Enables the source package lists if they
# are not. Usage: build-fuzz-libjpeg.sh OUT
set -euo pipefail
out=$(realpath -m "${1:?usage: build-fuzz-libjpeg.sh OUT}")
flags="-O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-coverage=trace-cmp -fno-sanitize-recover=all"
[ "$(cat "$out/install/flags" 2>/dev/null)" = "$flags" ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

if ! apt-get source --print-uris libjpeg-turbo >/dev/null 2>&1; then
    for list in /etc/apt/sources.list.d/*.sources; do
        $sudo sed -i 's/^Types: deb$/Types: deb deb-src/' "$list"
    done
    $sudo apt-get update -q
fi

rm -rf "$out/source" "$out/build"
mkdir -p "$out/source"
(cd "$out/source" && apt-get source -q libjpeg-turbo)
source=$(find "$out/source" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
cmake -S "$source" -B "$out/build" -G Ninja -DCMAKE_C_COMPILER=clang "-DCMAKE_C_FLAGS=$flags" \
    -DCMAKE_BUILD_TYPE= -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    -DCMAKE_INSTALL_PREFIX="$out/install" -DCMAKE_INSTALL_LIBDIR=lib
cmake --build "$out/build" -j 2 --target jpeg-static
mkdir -p "$out/install/lib" "$out/install/include"
cp "$out/build/libjpeg.a" "$out/install/lib/"
echo "$flags" > "$out/install/flags"
cp "$out/build/jconfig.h" "$source/jpeglib.h" "$source/jmorecfg.h" "$source/jerror.h" "$out/install/include/"
