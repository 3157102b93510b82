#!/usr/bin/env bash
# installed_program.sh BUILD_DIR DRIVER
#
# The program as a user meets it after installing it: installed into a
# temporary prefix with `cmake --install`, the installed tree made read-only,
# and run as an ordinary user (when the test runs as root, the user nobody,
# through setpriv) with a HOME of its own, on the offscreen platform. DRIVER
# (InstalledDriver.cpp), preloaded into the installed program, works its
# window; this script checks what it cannot see from inside: the answers to
# --version and --help without a display, where the user's files went, and
# that the installed tree is unchanged.
set -euo pipefail
build="$1"
driver="$2"

fail() { echo "FAIL: $*" >&2; exit 1; }

work="$(mktemp -d)"
cleanup() { chmod -R u+w "$work" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
chmod 755 "$work"

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
install -m 644 "$driver" "$work/driver.so"

home="$work/home"
runtime="$work/runtime" # what logging in gives the user
mkdir -p "$home/saved" "$home/readonly" "$runtime"
chmod 555 "$home/readonly"
chmod 700 "$runtime"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$home" "$runtime"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

# A listing of the installed tree with modes, owners, sizes and times.
listing() { (cd "$1" && find . -printf '%M %U %G %s %T@ %p -> %l\n' | LC_ALL=C sort); }
chmod -R a-w "$prefix"
before="$(listing "$prefix")"

# Runs a command as the user, with nothing of the caller's environment but
# the sanitizers' options.
asan="${ASAN_OPTIONS:-}"
# The driver is preloaded ahead of the program's own libraries.
asan="${asan:+$asan:}verify_asan_link_order=0"
run() {
  timeout 120 "${as_user[@]}" env -i HOME="$home" XDG_RUNTIME_DIR="$runtime" \
    PATH=/usr/bin:/bin LANG=C.UTF-8 \
    ASAN_OPTIONS="$asan" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "$@"
}

# --version and --help print and end without a display.
version="$(cd "$home" && run "$prefix/bin/quillary" --version)"
[ "$version" = "quillary 4.0" ] || fail "--version printed: $version"
help="$(cd "$home" && run "$prefix/bin/quillary" --help)"
grep -q -- "--version" <<<"$help" || fail "--help does not list --version: $help"
grep -qF "$prefix/lib/quillary/" <<<"$help" || fail "--help names another program folder: $help"
grep -qF "$home/.local/share/quillary/personal.tvo" <<<"$help" ||
  fail "--help names another personal catalogue: $help"

# One run of the installed program, driven from inside.
run_program() {
  local step="$1" program="$2"
  shift 2
  local report="$home/driver-$step.txt"
  (cd "$home" && run QT_QPA_PLATFORM=offscreen QUILLARY_DRIVER_STEP="$step" \
    QUILLARY_DRIVER_REPORT="$report" LD_PRELOAD="$work/driver.so" "$@" \
    "$program") || fail "the $step run ended with status $?"
  [ -f "$report" ] || fail "the $step run reported nothing"
  [ "$(cat "$report")" = "ok" ] || fail "the $step run: $(cat "$report")"
}

run_program first "$prefix/bin/quillary"
data="$home/.local/share/quillary"
[ -f "$data/personal.tvo" ] || fail "no personal catalogue in $data"
# The new entry names its code file relative to the data folder.
grep -aq '|personal/efx[^|/]*\.htm|' "$data/personal.tvo" ||
  fail "the personal entry's code file is not relative: $(cat "$data/personal.tvo")"
[ -f "$home/.cache/quillary/preview/example.htm" ] || fail "no preview page in the cache folder"

# Restarted, with the program and the user's data moved: the personal
# effect is still found.
mv "$prefix" "$work/moved"
mkdir -p "$work/otherdata"
mv "$data" "$work/otherdata/quillary"
[ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$work/otherdata"
run_program second "$work/moved/bin/quillary" XDG_DATA_HOME="$work/otherdata"

# Nothing was written into the installed tree.
after="$(listing "$work/moved")"
if [ "$before" != "$after" ]; then
  diff <(echo "$before") <(echo "$after") >&2 || true
  fail "the installed tree changed"
fi
echo "installed program: ok"
