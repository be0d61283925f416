#!/usr/bin/env bash
# run-fuzzers.sh BUILD - runs every fuzz target of a fuzz build for a bounded number of inputs.
# Each target starts from its seed folder (fuzz/corpus/<target> beside its source) when there is
# one; a crash, leak or time-out fails the run.
set -euo pipefail
build=$1
runs=${MEKASTO_FUZZ_RUNS:-20000}

while read -r target; do
  [ -n "$target" ] || continue
  binary=$(find "$build" -type f -name "$target" -perm -u+x | head -n 1)
  if [ -z "$binary" ]; then
    echo "run-fuzzers: $target was not built" >&2
    exit 1
  fi
  seeds=$(find . -path ./build -prune -o -type d -path "*/fuzz/corpus/$target" -print | head -n 1)
  work=$(mktemp -d)
  # The XML readers' faults lie in long tokens (an attribute or text longer than the first piece
  # a file is read in, 64 KiB), so their targets get inputs of twice that; such inputs take far
  # longer each, so they get a tenth of the runs. The others stay short and fast.
  max_len=4096
  target_runs=$runs
  # The parser's costs of long comma lists and operator chains show only in long input; it is
  # left to grow its inputs (from short seeds) up to 64 KiB, at the full number of runs.
  case "$target" in
    *xml*) max_len=131072; target_runs=$(( (runs + 9) / 10 )) ;;
    script_parser_fuzz) max_len=65536 ;;
  esac
  echo "fuzz: $target ($target_runs runs, inputs up to $max_len bytes)"
  if ! "$binary" -runs="$target_runs" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      "$work" ${seeds:+"$seeds"} >"$work.log" 2>&1; then
    tail -n 40 "$work.log" >&2
    rm -rf "$work" "$work.log"
    exit 1
  fi
  rm -rf "$work" "$work.log"
done <"$build/fuzzers.txt"
