#!/usr/bin/env bash
# readme-batch-example.sh - the batch job of README.md ("Batch mode") run as a new user runs it:
# its commands from "mkdir batch" to the last "cat", taken from README.md itself, with this
# build's program folder in place of build/release/sizing/shell (the build commands in front of
# them are this build), in a folder of its own. It must print what README says it prints:
# "status 0", then the two axes of the small database.
#
# Usage: readme-batch-example.sh PROGRAM_FOLDER README
# The program's user settings and mutexes stay in the test's folder; the run is bounded in time.
set -euo pipefail

program_folder=$(cd "${1:?usage: readme-batch-example.sh PROGRAM_FOLDER README}" && pwd)
readme=${2:?usage: readme-batch-example.sh PROGRAM_FOLDER README}
work=$(mktemp -d "${TMPDIR:-/tmp}/mekasto-readme-batch.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "readme-batch-example: $*" >&2
  for file in "$work/example.sh" "$work/example.out" "$work/batch/logfile.txt"; do
    if [ -s "$file" ]; then
      echo "--- ${file#"$work"/}" >&2
      tail -n 40 "$file" >&2
    fi
  done
  exit 1
}

# The example's block: its indented lines from "mkdir batch" to the blank line after it.
awk '/^    mkdir batch$/ { on = 1 } on && /^$/ { exit } on { print substr($0, 5) }' "$readme" >"$work/block.sh"
[ -s "$work/block.sh" ] || fail "README.md lost its batch example (the block starting with \"mkdir batch\")"
grep -q '^cat batch/axes.txt$' "$work/block.sh" || fail "the batch example no longer ends with \"cat batch/axes.txt\""
{
  echo "set -e"
  sed "s|build/release/sizing/shell/|$program_folder/|g" "$work/block.sh"
} >"$work/example.sh"

status=0
(cd "$work" && XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" timeout 120 bash example.sh) \
  >"$work/example.out" 2>&1 </dev/null || status=$?
[ "$status" -eq 0 ] || fail "the example ended with status $status"
expected=$(printf 'status 0\nFeed X: 12.5 kg\nLift Z: 40.0 kg')
[ "$(tail -n 3 "$work/example.out")" = "$expected" ] ||
  fail "the example did not print what README.md says (\"status 0\", then \"Feed X: 12.5 kg\" and \"Lift Z: 40.0 kg\")"
echo "readme-batch-example: the batch job printed what README.md says"
