#!/usr/bin/env bash
# debugger.sh - the script debugger end to end: the demo catalogue with a request script that
# calls debug(true, false), run once with the debugger switched on and once with it off, while a
# fake debugger listens on 127.0.0.1:9011, the port the program connects to.
#
# Usage: debugger.sh PROGRAM_FOLDER
# Exits 77 (skipped) when port 9011 is taken. Switched on, the fake first sends the token the
# program wrote into its private runtime folder; a page request then reaches the fake as a
# "DEBUG" stop message and completes once the fake answers "RUN TO BREAKPOINT"; a debugger
# command "EVAL" over HTTP with the token in its header answers its result. Switched off, the command is refused with 404 and
# the fake sees no connection. Every wait is bounded; the program and the fake end on every path.
set -euo pipefail

source_folder=${1:?usage: debugger.sh PROGRAM_FOLDER}
work=$(mktemp -d "${TMPDIR:-/tmp}/demo-debugger.XXXXXX")
tools=$(dirname "$0")/../../tools
# shellcheck source-path=SCRIPTDIR source=../../tools/program-run.sh
source "$tools/program-run.sh"
fake_pid=

fail() {
  echo "debugger: $*" >&2
  show_log_tails "$work/program/logfile.txt" "$work/program.stderr" "$work/fake.log"
  exit 1
}

cleanup() {
  kill_program
  if [ -n "$fake_pid" ]; then
    kill "$fake_pid" 2>/dev/null || true
    wait "$fake_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The fake debugger: every message goes to fake.log as one line (CR and LF shown as \r and \n);
# a connection is answered first with the token the program wrote (the proof the engine waits for
# before it sends anything), stop messages with "RUN TO BREAKPOINT", runtime updates resume, and
# connections are counted in fake.connections. "ready" appears once it listens; exit 77 when the port is taken.
cat >"$work/fake.py" <<'EOF'
import selectors, socket, sys

work = sys.argv[1]
listener = socket.socket()
try:
    listener.bind(("127.0.0.1", 9011))
except OSError:
    sys.exit(77)
listener.listen(4)
open(work + "/fake.ready", "w").close()
connections = 0
selector = selectors.DefaultSelector()
selector.register(listener, selectors.EVENT_READ)
buffers = {}

def frame(body):
    data = body.encode()
    return (b"POST ORBISK_DEBUGGER HTTP/1.0\r\nConnection: Keep-Alive\r\nContent-Type: text/plain\r\n"
            b"Content-Length: %d\r\n\r\n" % len(data)) + data

while True:
    for key, _ in selector.select():
        if key.fileobj is listener:
            connection, _ = listener.accept()
            connections += 1
            with open(work + "/fake.connections", "w") as out:
                out.write(str(connections))
            buffers[connection] = b""
            selector.register(connection, selectors.EVENT_READ)
            with open(work + "/runtime/orbisk-debugger-token") as token_file:
                connection.sendall(frame("TOKEN\r\n" + token_file.readline().strip() + "\r\n"))
            continue
        connection = key.fileobj
        data = connection.recv(65536)
        if not data:
            selector.unregister(connection)
            connection.close()
            continue
        buffers[connection] += data
        while b"\r\n\r\n" in buffers[connection]:
            header, rest = buffers[connection].split(b"\r\n\r\n", 1)
            length = int(header.lower().split(b"content-length:")[1].split(b"\r\n")[0])
            if len(rest) < length:
                break
            body, buffers[connection] = rest[:length].decode(), rest[length:]
            with open(work + "/fake.log", "a") as log:
                log.write(body.replace("\r", "\\r").replace("\n", "\\n") + "\n")
            if body.startswith("DEBUG\r\n"):
                connection.sendall(frame("RUN TO BREAKPOINT\r\n"))
            elif body.startswith("RUNTIME UPDATE\r\n") and body != "RUNTIME UPDATE\r\n":
                connection.sendall(frame("RUNTIME UPDATE\r\n"))
            else:
                connection.sendall(frame("RUN TO BREAKPOINT\r\n"))
EOF
# The program writes the debugger's token into a private runtime folder of this run.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
python3 "$work/fake.py" "$work" &
fake_pid=$!
deadline=$((SECONDS + 30))
until [ -e "$work/fake.ready" ]; do
  if ! kill -0 "$fake_pid" 2>/dev/null; then
    status=0
    wait "$fake_pid" || status=$?
    fake_pid=
    if [ "$status" = 77 ]; then
      echo "debugger: 127.0.0.1:9011 is taken; skipped"
      exit 77
    fi
    fail "the fake debugger ended with status $status"
  fi
  [ "$SECONDS" -lt "$deadline" ] || fail "the fake debugger did not listen within 30 s"
  sleep 0.1
done

# run_demo SWITCH - the demo with "CATALOG.SOCKETSERVER.ENABLE_DEBUGGER" set to SWITCH and a
# request script that asks to stop at its next statement.
run_demo() {
  rm -rf "$work/program"
  cp -R "$source_folder" "$work/program"
  printf '\nsetstring("ENABLE_DEBUGGER", "CATALOG.SOCKETSERVER", "%s");\n' "$1" >>"$work/program/init.ob"
  sed -i '1a debug(true, false);' "$work/program/scripts/PROCESS.ob"
  start_program "$work/program"
}

# eval_status - POSTs the debugger command "EVAL" with "1+1" and the token, when there is one; the
# status, the body in eval.body.
eval_status() {
  local token=
  [ ! -e "$work/runtime/orbisk-debugger-token" ] || token=$(head -n 1 "$work/runtime/orbisk-debugger-token")
  curl -s --max-time 60 -o "$work/eval.body" -w '%{http_code}' --data-binary '1+1' \
    -H "X-Orbisk-Debugger-Token: $token" \
    "http://127.0.0.1:$program_port/ORBISK_DEBUGGER?EVAL" || fail "curl could not send the EVAL command"
}

run_demo true
status=$(curl -s --max-time 60 -o "$work/page" -w '%{http_code}' "http://127.0.0.1:$program_port/") ||
  fail "the page request did not complete"
[ "$status" = 200 ] || fail "the page answered $status"
grep -q '^DEBUG\\r\\n' "$work/fake.log" || fail "no stop message reached the fake debugger"
grep -q '\\r\\nROW\\r\\n[0-9]' "$work/fake.log" || fail "the stop message has no row"
status=$(eval_status)
[ "$status" = 200 ] || fail "EVAL answered $status"
[ "$(cat "$work/eval.body")" = $'EVAL RESULT\r\n1+1\r\n2' ] || fail "EVAL answered: $(cat "$work/eval.body")"
stop_program

rm -f "$work/fake.log" "$work/fake.connections" "$work/runtime/orbisk-debugger-token"
run_demo false
status=$(curl -s --max-time 60 -o "$work/page" -w '%{http_code}' "http://127.0.0.1:$program_port/") ||
  fail "the page request did not complete with the debugger off"
[ "$status" = 200 ] || fail "the page answered $status with the debugger off"
status=$(eval_status)
[ "$status" = 404 ] || fail "EVAL answered $status with the debugger off"
stop_program
[ ! -e "$work/fake.connections" ] || fail "the program connected to the fake debugger while switched off"
echo "debugger: the stop reached the fake debugger, EVAL answered, and switched off nothing connected"
