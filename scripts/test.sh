#!/usr/bin/env bash
# Sets up what is missing, then builds and runs the whole test suite twice:
# the normal build, and a build with the address and undefined-behaviour
# sanitizers; between the two it runs clang-tidy over the product code and
# builds the Debian package and checks it with lintian. Both builds treat
# every compiler warning as an error, and the normal one builds the benchmark
# programs too (not run), so that they keep compiling. Exits non-zero on any
# failure.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
scripts/setup.sh
jobs="$(nproc)"

echo "== normal build"
cmake --preset default -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DQUILLARY_BENCHMARKS=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build --preset default -j"$jobs"
ctest --preset default -j"$jobs"

echo "== clang-tidy"
start=$SECONDS
scripts/tidy.sh build
echo "clang-tidy: $((SECONDS - start)) s"

echo "== Debian package"
scripts/package.sh
# Errors fail the run; warnings and notes are printed for a look.
lintian --fail-on error build/package/quillary_*.deb

echo "== sanitizer build"
cmake --preset sanitize -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build --preset sanitize -j"$jobs"
# The browser check runs web pages, not our code: the normal run covers it.
ctest --preset sanitize -j"$jobs" -E '^browser_'
