#!/bin/sh
# SPDX-License-Identifier: MIT
# Writes a help2man include file with the full help of every subcommand of
# the companion, taken from the program itself.
#
#   commands-include.sh TOLVANE-CLI OUT
set -eu
cli=$1
out=$2
{
    echo "[COMMANDS]"
    for command in curve sim equilibria sweep render generate check scan; do
        echo ".SS $command"
        echo ".nf"
        # Backslashes and leading dots or quotes mean something to roff.
        "$cli" help "$command" | sed -e 's/\\/\\e/g' -e 's/^\./\\\&./' -e "s/^'/\\\\\&'/"
        echo ".fi"
    done
    echo "[FILES]"
    echo "tolvane.txt in the current folder, unless --file names another."
    echo "[SEE ALSO]"
    echo ".BR tolvane (1)"
} >"$out"
