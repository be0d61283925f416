#!/usr/bin/env bash
# page-bench.sh - the script pages' answer times: the start page a new visitor opens and a page
# event of it, request by request, on one connection and on 8, for one program folder or several
# measured side by side.
#
# Usage: page-bench.sh PROGRAM_FOLDER [OTHER_PROGRAM_FOLDER ...]
#
# Each folder (a built program folder: the targets mekasto and mekasto_catalogue) is copied and
# started on a free loopback port with a new user's settings, as the other benchmarks do
# (tools/program-run.sh). page_bench.py then times the loads on all of them in turns (rounds in
# an order that changes, so that a shared machine's load falls on every program alike) and prints
# median, 99th percentile and maximum per program and load; the first folder is labelled "first",
# the others "second", "third", ... PAGE_BENCH_ROUNDS (default 4) rounds of PAGE_BENCH_REQUESTS
# (default 500) requests per load: 2,000 requests of each by default. The core count and the load
# average are printed first. Public tools only: bash, python3. Every program is ended and the
# temporary folder removed on every way out.
set -euo pipefail

usage="usage: page-bench.sh PROGRAM_FOLDER [OTHER_PROGRAM_FOLDER ...]"
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
rounds=${PAGE_BENCH_ROUNDS:-4}
requests=${PAGE_BENCH_REQUESTS:-500}
bench=$(cd "$(dirname "$0")" && pwd)
tools=$bench/../../../tools
labels=(first second third fourth)
[ $# -le ${#labels[@]} ] || { echo "page-bench: at most ${#labels[@]} program folders" >&2; exit 2; }

root=$(mktemp -d "${TMPDIR:-/tmp}/mekasto-page-bench.XXXXXX")
work=$root
pids=()
fail() {
  echo "page-bench: $*" >&2
  show_log_tails "$work/program/logfile.txt" "$work/program.stderr" "$work/program.stdout"
  exit 1
}
# shellcheck source-path=SCRIPTDIR source=../../../tools/program-run.sh
source "$tools/program-run.sh"
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$root"
}
trap cleanup EXIT

addresses=()
index=0
for source_folder in "$@"; do
  [ -d "$source_folder" ] || { echo "page-bench: no program folder $source_folder" >&2; exit 1; }
  for entry in mekasto libcorvane.so corvane_2003_test.db3 init.ob catalog/mekasto.db; do
    [ -e "$source_folder/$entry" ] || {
      echo "page-bench: $source_folder has no $entry: build the targets mekasto and mekasto_catalogue" >&2
      exit 1
    }
  done
  work=$root/${labels[$index]}
  mkdir -p "$work/program"
  for entry in mekasto libcorvane.so corvane_2003_test.db3 productcodes.ini qnunits.dtx init.ob scripts catalog \
    htdocs projects; do
    cp -R "$source_folder/$entry" "$work/program/"
  done
  start_program "$work/program"
  pids+=("$program_pid")
  addresses+=("${labels[$index]}=http://127.0.0.1:$program_port/pantra.php")
  index=$((index + 1))
done

echo "page-bench: $(nproc) cores, load average $(uptime | sed 's/.*load average: //')"
for index in $(seq 1 $#); do echo "  ${labels[$((index - 1))]}: ${!index}"; done
/usr/bin/python3 "$bench/page_bench.py" "$rounds" "$requests" "${addresses[@]}" ||
  fail "the loads did not complete"
echo "page-bench: load average afterwards $(uptime | sed 's/.*load average: //')"
