#!/bin/bash
# TempFolder.sh - orbisk's temporary folder goes away: at the end of a run, when SIGINT or SIGTERM
# ends it, and (for runs killed hard) at the start of the next run. A run makes it only once it
# has lasted a while; a short one leaves the temporary folder untouched and still writes its log.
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

# A short run makes no folder at all: the temporary folder is not even touched. A run that a busy
# machine slows past orbisk's wait makes its folder, as it should, so one untouched run of a few
# passes.
untouched=0
for _ in 1 2 3 4 5; do
  before=$(stat -c %y "$temp")
  err=$("$orbisk" "$cases/hello.b" 2>&1 >/dev/null) || fail "hello.b did not run"
  grep -qF "[ORBISK: exec '" <<<"$err" || fail "a short run wrote no log: $err"
  if [ "$(stat -c %y "$temp")" = "$before" ]; then
    untouched=1
    break
  fi
done
[ "$untouched" -eq 1 ] || fail "every short run touched the temporary folder"

# A run that lasts has its log in its folder while it runs, and removes both at its end.
out=$(mktemp)
"$orbisk" "$cases/pause.b" >"$out" 2>"$out.err" &
pid=$!
for _ in $(seq 1 200); do
  grep -qsF "[ORBISK: exec '" "$temp"/orbisk-$pid-*/log.txt && break
  sleep 0.02
done
grep -qsF "[ORBISK: exec '" "$temp"/orbisk-$pid-*/log.txt || fail "a lasting run has no log in its folder"
wait "$pid" || fail "pause.b failed"
[ "$(cat "$out")" = "before after" ] || fail "pause.b printed '$(cat "$out")'"
grep -qF "[ORBISK: exec '" "$out.err" || fail "a lasting run wrote no log: $(cat "$out.err")"
rm -f "$out" "$out.err"
! compgen -G "$temp/orbisk-$pid-*" > /dev/null || fail "a lasting run left its folder behind"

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
