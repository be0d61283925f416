#!/bin/bash
# TempFolder.sh - orbisk's temporary folder goes away: at the end of a run, when SIGINT or SIGTERM
# ends it, and (for runs killed hard) at the start of the next run; it lies in a folder of the
# user's own, which only that user may enter. A run makes it only once it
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

# Run folders lie in the user's own folder. Folders of a process that is gone are removed there;
# the folder of a live process and other names stay, and so does everything outside it.
user=$temp/orbisk-user-$(id -u)
sh -c 'exit 0' &
dead=$!
wait "$dead"
mkdir -m 700 "$user"
mkdir "$user/orbisk-$dead-AbC123" && touch "$user/orbisk-$dead-AbC123/log.txt"
mkdir "$user/orbisk-$$-Live42"
mkdir "$user/orbisk-notes"
mkdir "$temp/orbisk-$dead-XyZ789"
"$orbisk" "$cases/hello.b" > /dev/null 2>&1 || fail "hello.b did not run"
[ ! -e "$user/orbisk-$dead-AbC123" ] || fail "the folder of a dead process is still there"
[ -d "$user/orbisk-$$-Live42" ] || fail "the folder of a live process was removed"
[ -d "$user/orbisk-notes" ] || fail "a folder of another name was removed"
[ -d "$temp/orbisk-$dead-XyZ789" ] || fail "a folder outside the user's folder was removed"
rmdir "$user/orbisk-notes" "$temp/orbisk-$dead-XyZ789"

# A user's folder that others may enter is not this user's alone: no run folder is made in it
# nor removed from it, and the run still writes its log.
chmod 755 "$user"
mkdir "$user/orbisk-$dead-Open01"
"$orbisk" "$cases/pause.b" >/dev/null 2>"$temp/open.err" || fail "pause.b did not run in an open user's folder"
grep -qF "[ORBISK: exec '" "$temp/open.err" || fail "no log with an open user's folder: $(cat "$temp/open.err")"
[ -d "$user/orbisk-$dead-Open01" ] || fail "a folder was removed from an open user's folder"
left=$(find "$user" -mindepth 1 -maxdepth 1 ! -name "orbisk-$$-Live42" ! -name "orbisk-$dead-Open01" | wc -l)
[ "$left" -eq 0 ] || fail "a run made its folder in an open user's folder"
rm -f "$temp/open.err"
rmdir "$user/orbisk-$dead-Open01"
chmod 700 "$user"

# A lasting run makes its folder beside the live one and removes it at its end; the user's folder
# stays while the live one is in it, and goes with the last run folder.
"$orbisk" "$cases/pause.b" > /dev/null 2>&1 || fail "pause.b did not run"
left=$(find "$user" -mindepth 1 -maxdepth 1 ! -name "orbisk-$$-Live42" | wc -l)
[ "$left" -eq 0 ] || fail "the run left its folder behind"
rmdir "$user/orbisk-$$-Live42"
"$orbisk" "$cases/pause.b" > /dev/null 2>&1 || fail "pause.b did not run"
[ ! -e "$user" ] || fail "the last run left the user's folder behind"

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
  grep -qsF "[ORBISK: exec '" "$user"/orbisk-$pid-*/log.txt && break
  sleep 0.02
done
grep -qsF "[ORBISK: exec '" "$user"/orbisk-$pid-*/log.txt || fail "a lasting run has no log in its folder"
wait "$pid" || fail "pause.b failed"
[ "$(cat "$out")" = "before after" ] || fail "pause.b printed '$(cat "$out")'"
grep -qF "[ORBISK: exec '" "$out.err" || fail "a lasting run wrote no log: $(cat "$out.err")"
rm -f "$out" "$out.err"
! compgen -G "$user/orbisk-$pid-*" > /dev/null || fail "a lasting run left its folder behind"

# A run ended by SIGTERM or SIGINT removes its folder and still ends by that signal.
for signal in TERM INT; do
  "$orbisk" "$cases/endless.b" > /dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 200); do
    compgen -G "$user/orbisk-$pid-*/log.txt" > /dev/null && break
    sleep 0.05
  done
  compgen -G "$user/orbisk-$pid-*/log.txt" > /dev/null || fail "SIG$signal: the run made no folder"
  kill -s "$signal" "$pid"
  wait "$pid"
  status=$?
  [ "$status" -eq $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal: exit status $status"
  ! compgen -G "$user/orbisk-$pid-*" > /dev/null || fail "SIG$signal: the folder is still there"
  [ ! -e "$user" ] || fail "SIG$signal: the user's folder is still there"
done
echo "temporary folders: ok"
