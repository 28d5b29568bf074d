#!/usr/bin/env bash
# A short run of the reader's fuzzer from its seed corpus.
#
#   fuzz_smoke_test.sh READER_FUZZER SEED_CORPUS SECONDS
set -euo pipefail
fuzzer=$(realpath "$1") seeds=$(realpath "$2") seconds=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir corpus
"$fuzzer" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 corpus "$seeds" >fuzz.log 2>&1 || { tail -n 40 fuzz.log >&2; exit 1; }
grep -E '^stat::number_of_executed_units' fuzz.log
