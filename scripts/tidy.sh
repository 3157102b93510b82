#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over every source file of the
# product code — app, catalogue, find, help, highlight, host, output, platform,
# plugins, resources and tools; not the tests, benchmarks or fuzz targets —
# as the build compiles it, taken from the build's compile_commands.json.
# Exits non-zero on any finding.
#   scripts/tidy.sh [build folder]   (default: build, configured with
#                                     -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
db="$build/compile_commands.json"
if [ ! -f "$db" ]; then
  echo "tidy: no $db; configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON" >&2
  exit 2
fi

# clang does not know some of GCC's options; a copy of the database without
# them, so that clang-tidy parses each file as GCC builds it otherwise.
tidydb="$build/tidy"
mkdir -p "$tidydb"
sed -e 's/ -fno-gnu-unique//g' "$db" >"$tidydb/compile_commands.json"

folders='app|catalogue|find|help|highlight|host|output|platform|plugins|resources|tools'
mapfile -t files < <(grep -o '"file": *"[^"]*"' "$tidydb/compile_commands.json" |
  sed -e 's/^"file": *"//' -e 's/"$//' |
  grep -E "^$here/($folders)/[^\"]*\.cpp$" | sort -u)
if ((${#files[@]} == 0)); then
  echo "tidy: no product sources in $db" >&2
  exit 2
fi

echo "tidy: ${#files[@]} files"
# One file per clang-tidy process, as many at once as there are cores; the
# findings of a file are printed together. Qt's logging macros, used as
# qCWarning(category) << ..., leave a variadic argument empty, which clang's
# pedantic mode reports and GCC's, which builds the program, does not.
printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "$(nproc)" clang-tidy -p "$tidydb" --quiet \
    --extra-arg=-Wno-gnu-zero-variadic-macro-arguments
