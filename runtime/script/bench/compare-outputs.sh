#!/usr/bin/env bash
# compare-outputs.sh - runs the same scripts in two orbisk runners and compares what each
# prints, byte for byte: a change to the evaluator's fast paths must leave every result, every
# error text and every exit status as it was.
#
#   runtime/script/bench/compare-outputs.sh BASE NEW
#
# BASE and NEW are orbisk runners (say, a release build of the commit a change started from and
# one of the change). The scripts are the cases of compare-outputs/cases.txt (each opens with a
# line "=== NAME": recursion, closures over locals, eval adding names to a running call, the
# arguments array, missing arguments, functions redefined between calls, comparators that call
# back into script, errors thrown from deep frames, member order after removals and re-adds,
# sparse arrays, slots kept while their table grows) and every kernel of compare-engines.sh in
# each of its forms. For each script the standard output with the exit status and the standard
# error are compared; every script that differs is named with the first differing lines, and the
# status is 1 then, else 0.
set -uo pipefail

if [[ $# -ne 2 || ! -x $1 || ! -x $2 ]]; then
  echo "usage: compare-outputs.sh BASE NEW (two orbisk runners)" >&2
  exit 64
fi
base=$(realpath "$1")
new=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/compare-outputs-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The cases, one script each.
awk -v dir="$work" '/^=== / { file = dir "/" $2 ".b"; next } file != "" { print > file }' \
  "$here/compare-outputs/cases.txt"
# The kernels, taken from the comparison script's own Orbisk texts.
eval "$(awk '/^kernel_orbisk\(\) \{/ { on = 1 } on { print } on && /^  esac$/ { print "}"; exit }' \
  "$here/compare-engines.sh")"
for kernel in fib loop bits objects sort chain strings page startup; do
  for form in top fn; do
    kernel_orbisk "$kernel" "$form" >"$work/kernel-$kernel.$form.b"
    [[ -s $work/kernel-$kernel.$form.b ]] || rm -f "$work/kernel-$kernel.$form.b"
  done
done

status=0
for script in "$work"/*.b; do
  name=$(basename "$script" .b)
  for side in base new; do
    runner=$base
    [[ $side == new ]] && runner=$new
    (
      cd "$work" || exit 1
      "$runner" "$name.b" >"$name.$side.out" 2>"$name.$side.err"
      echo "exit status $?" >>"$name.$side.out"
    )
  done
  if cmp -s "$work/$name.base.out" "$work/$name.new.out" && cmp -s "$work/$name.base.err" "$work/$name.new.err"; then
    echo "same     $name"
  else
    echo "DIFFERS  $name"
    diff "$work/$name.base.out" "$work/$name.new.out" | head -n 6
    diff "$work/$name.base.err" "$work/$name.new.err" | head -n 6
    status=1
  fi
done
exit $status
