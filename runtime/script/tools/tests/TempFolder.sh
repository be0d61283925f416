#!/bin/bash
# TempFolder.sh - orbisk's temporary folder goes away: at the end of a run, when SIGINT or SIGTERM
# ends it, and (for runs killed hard) at the start of the next run.
#   TempFolder.sh <orbisk> <this folder>
set -u
set -m  # background runs get their own process group, so SIGINT reaches them as in a terminal
orbisk=$1
cases=$2
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT
export TMPDIR=$temp

fail() {
  echo "FAILED: $*" >&2
  ls -la "$temp" >&2
  exit 1
}

# Folders of a process that is gone are removed; the folder of a live process and other names stay.
sh -c 'exit 0' &
dead=$!
wait "$dead"
mkdir "$temp/orbisk-$dead-AbC123" && touch "$temp/orbisk-$dead-AbC123/log.txt"
mkdir "$temp/orbisk-$$-Live42"
mkdir "$temp/orbisk-notes"
"$orbisk" "$cases/hello.b" > /dev/null 2>&1 || fail "hello.b did not run"
[ ! -e "$temp/orbisk-$dead-AbC123" ] || fail "the folder of a dead process is still there"
[ -d "$temp/orbisk-$$-Live42" ] || fail "the folder of a live process was removed"
[ -d "$temp/orbisk-notes" ] || fail "a folder of another name was removed"
left=$(find "$temp" -maxdepth 1 -name 'orbisk-*' ! -name "orbisk-$$-Live42" ! -name 'orbisk-notes' | wc -l)
[ "$left" -eq 0 ] || fail "the run left its folder behind"

# A run ended by SIGTERM or SIGINT removes its folder and still ends by that signal.
for signal in TERM INT; do
  "$orbisk" "$cases/endless.b" > /dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 200); do
    compgen -G "$temp/orbisk-$pid-*/log.txt" > /dev/null && break
    sleep 0.05
  done
  compgen -G "$temp/orbisk-$pid-*/log.txt" > /dev/null || fail "SIG$signal: the run made no folder"
  kill -s "$signal" "$pid"
  wait "$pid"
  status=$?
  [ "$status" -eq $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal: exit status $status"
  ! compgen -G "$temp/orbisk-$pid-*" > /dev/null || fail "SIG$signal: the folder is still there"
done
echo "temporary folders: ok"
