#!/usr/bin/env bash
# Installs what building, running and testing Quillary need on Debian 12,
# and does nothing when it is all there already.
set -euo pipefail

# Each entry is a Debian package, or "package:command" for tools that may
# come from elsewhere: those are skipped when the command is on the PATH.
packages=(
  cmake:cmake g++:g++ make:make pkg-config:pkg-config  # the build
  qt6-base-dev qt6-svg-dev libgl-dev  # Qt 6 Widgets and SVG
  libbenchmark-dev                    # benchmark programs (built by the test run)
  clang-tidy                          # the test run's static checks
  libchm1                             # reading the help file
  libzip-dev                          # the personal collection's archives
  fonts-arphic-uming                  # a Song face for 宋体
  xvfb:xvfb-run xauth:xauth           # running the window without a desktop
  libxtst6                            # pointer input for the tests under a virtual X server
  chromium:chromium fonts-wqy-zenhei nodejs:node npm:npm  # checking the effects in a browser
  firefox-esr                                             # ... and in a second engine
  qt6-translations-l10n               # Qt's own dialogs in Chinese
  desktop-file-utils appstream        # checking the desktop entry and metadata
  dpkg-dev file lintian               # building and checking the Debian package
)

missing=()
for entry in "${packages[@]}"; do
  p="${entry%%:*}"
  if [[ "$entry" == *:* ]] && command -v "${entry#*:}" >/dev/null 2>&1; then
    continue
  fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser check's npm packages, pinned in its lock file; installed again
# whenever the lock file changes.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
browser="$here/tests/browser"
if [ -f "$browser/package-lock.json" ] &&
   ! cmp -s "$browser/package-lock.json" "$browser/node_modules/.quillary-lock"; then
  (cd "$browser" && npm ci --no-audit --no-fund --loglevel=error &&
   cp package-lock.json node_modules/.quillary-lock)
fi
