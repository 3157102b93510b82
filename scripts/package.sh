#!/usr/bin/env bash
# Builds the Debian package build/package/quillary_<version>_<arch>.deb from
# the normal build: the program folder, the desktop entry, icons, AppStream
# metadata and documents, installed under /usr by CPack.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
cmake --preset default -S "$here" >/dev/null
cmake --build "$here/build" --target program desktop_files -j"$(nproc)"
rm -rf "$here/build/package"
(cd "$here/build" && cpack -G DEB >/dev/null)
ls "$here"/build/package/quillary_*.deb
