# Shared by the install tests: what an installation of Picsift holds, and the build's install record.
set -euo pipefail
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

ICON_SIZES=(16 22 24 32 48 64 128 256)

# expected_files ID: the files an installation holds, relative to its prefix, sorted.
expected_files() {
  {
    echo bin/picsift
    echo "share/applications/$1.desktop"
    echo "share/metainfo/$1.metainfo.xml"
    echo share/man/man1/picsift.1.gz
    echo "share/icons/hicolor/scalable/apps/$1.svg"
    for size in "${ICON_SIZES[@]}"; do echo "share/icons/hicolor/${size}x$size/apps/$1.png"; done
  } | LC_ALL=C sort
}

# `make install` records what it installed in the build's installed-files.txt, which `make uninstall`
# reads: keep_install_record BUILD puts the user's own record back when the test ends.
keep_install_record() {
  RECORD="$1/installed-files.txt"
  RECORD_COPY=$(mktemp)
  if [ -f "$RECORD" ]; then cp "$RECORD" "$RECORD_COPY"; else rm "$RECORD_COPY"; fi
}
restore_install_record() {
  if [ -f "$RECORD_COPY" ]; then mv "$RECORD_COPY" "$RECORD"; else rm -f "$RECORD"; fi
}
