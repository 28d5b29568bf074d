#!/usr/bin/env bash
# Every C++ file of the tree laid out as .clang-format says: a file that
# clang-format would change is named, with what it would change.
set -euo pipefail
root=$1
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
# One run for all; only where it finds a difference, file by file.
if clang-format --dry-run --Werror "${files[@]}" 2>/dev/null; then
    echo "format: ${#files[@]} files as .clang-format lays them out"
    exit 0
fi
status=0
for file in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$file" 2>/dev/null; then
        echo "format: $file differs from .clang-format; clang-format -i $file shows how:" >&2
        clang-format "$file" | diff "$file" - | head -20 >&2 || true
        status=1
    fi
done
exit $status
