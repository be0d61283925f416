#!/bin/bash
# ScriptStack.sh - orbisk runs its script on its own thread, whose stack it lets grow as large as
# a script thread's, and on a script thread when the hard stack limit forbids that: deep recursion
# and stack overflows give the same output either way.
#   ScriptStack.sh <orbisk> <this folder>
set -u
orbisk=$1
cases=$2

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# run NAME LIMIT EXPECTED-OUTPUT: runs case NAME with the stack limit LIMIT (KiB, soft and hard;
# "default" keeps the caller's) and checks status 0, the output and the overflow report.
run() {
  local name=$1 limit=$2 expected=$3 out err status
  err=$(mktemp)
  if [ "$limit" = default ]; then
    out=$("$orbisk" "$cases/$name.b" 2>"$err")
  else
    out=$(ulimit -s "$limit" && "$orbisk" "$cases/$name.b" 2>"$err")
  fi
  status=$?
  local log
  log=$(cat "$err")
  rm -f "$err"
  [ "$status" -eq 0 ] || fail "$name, stack limit $limit: exit status $status: $log"
  [ "$out" = "$expected" ] || fail "$name, stack limit $limit: output '$out', expected '$expected': $log"
  grep -qF "EXCEPTION_STACK_OVERFLOW!" <<<"$log" || fail "$name, stack limit $limit: no stack overflow reported: $log"
}

# With the caller's limits the soft limit is raised and the script runs on orbisk's own thread;
# a hard limit of 8 MiB keeps it, and the script runs on a thread of its own.
for limit in default 8192; do
  run deep_recursion "$limit" "4500 after 0 10"
  run nested_overflow "$limit" "after 0 0 100 2"
done
echo "script stack: ok"
