#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The companion's outputs are contracts: each call in golden/commands.txt
# must print exactly what golden/NAME.out holds (standard output, then a
# last line with the exit status). With --update the files are written anew
# from the companion given, for a change of output made on purpose.
#
#   golden_test.sh TOLVANE_CLI SOURCE_FOLDER [--update]
set -euo pipefail
cli=$(realpath "$1") source=$(realpath "$2") update=${3:-}
golden=$source/tests/cli/golden
cd "$source"
failed=0 checked=0
while read -r name arguments; do
    [[ -z $name || $name == \#* ]] && continue
    read -ra words <<<"$arguments"
    status=0
    output=$("$cli" "${words[@]}" 2>/dev/null; echo "status $?") || status=$?
    if [[ $update == --update ]]; then
        printf '%s\n' "$output" >"$golden/$name.out"
    elif [[ $output != "$(cat "$golden/$name.out")" ]]; then
        echo "golden: tolvane-cli $arguments printed other output than $name.out:" >&2
        diff <(printf '%s\n' "$output") "$golden/$name.out" | head -n 10 >&2 || true
        failed=1
    fi
    checked=$((checked + 1))
done <"$golden/commands.txt"
(( failed == 0 )) || exit 1
echo "golden: $checked outputs as they were"
