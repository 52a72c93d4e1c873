#!/bin/sh
# Every C++ file of the tree is laid out as clang-format lays it out
# (.clang-format at the root). Skipped (77) where clang-format is missing.
cd "$1" || exit 2
command -v clang-format >/dev/null 2>&1 || { echo "clang-format not found"; exit 77; }
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null)
[ -n "$files" ] || files=$(find src tools tests bench fuzz -name '*.cpp' -o -name '*.h')
# shellcheck disable=SC2086
clang-format --dry-run --Werror $files
