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
    # Every command the program's own list names.
    for command in $("$cli" --help | sed -n '/^Commands:/,/^$/p' | awk 'NF && $1 != "Commands:" { print $1 }'); do
        echo ".SS $command"
        echo ".nf"
        # Backslashes and leading dots or quotes mean something to roff.
        # The examples name the installed example files.
        "$cli" help "$command" | sed -e 's|examples/|/usr/share/tolvane/examples/|g' \
            -e 's/\\/\\e/g' -e 's/^\./\\\&./' -e "s/^'/\\\\\&'/"
        echo ".fi"
    done
    echo "[FILES]"
    echo "tolvane.txt in the current folder, unless --file names another."
    echo "[SEE ALSO]"
    echo ".BR tolvane (1),"
    echo ".BR tolvane-explorer (1)"
} >"$out"
