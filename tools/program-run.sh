# program-run.sh - sourced by the end-to-end scripts: the program of a copied program folder run
# on a free loopback port until its server is ready, and ended again.
#
# The sourcing script sets work (its own temporary folder), defines fail MESSAGE (which reports and
# exits 1) and calls kill_program in its EXIT trap, so the program never outlives it. The rules are
# those of the browser tests' MekastoProgram (sizing/shell/tests/browser/mekasto_browser.py): the
# program runs in its folder, with HOME, XDG_CONFIG_HOME, XDG_STATE_HOME, XDG_RUNTIME_DIR (its
# mutexes) and TMPDIR inside the work folder and without a display, so nothing of the run reaches
# the user's settings or desktop; every wait is bounded.
# shellcheck shell=bash

# Start-up under the sanitizers, beside other tests, takes several seconds; far beyond any healthy
# start. The end after SIGINT or the exit button is quicker.
program_ready_seconds=120
program_stop_seconds=30

program_pid=
program_port=
program_status=

# start_program FOLDER [ARGUMENT...] - starts FOLDER/mekasto with "--port=N" (the first port it
# tries; it moves on from one in use) and the arguments, stdout and stderr into
# $work/program.stdout and $work/program.stderr. Returns once FOLDER/logfile.txt says
# "[SOCKETSERVER: server ready]", with the port the log says it listens on in program_port and
# its pid in program_pid. Fails when the program ends first, the log names no port, or the wait
# runs out. A log left in the folder by an earlier run is removed first.
start_program() {
  local folder=$1
  shift
  local name
  rm -f "$folder/logfile.txt" "$folder/logfile.txt_" "$folder/access.log"
  for name in home config state runtime tmp; do
    install -d -m 0700 "$work/$name"
  done
  # A background job of a script starts with SIGINT ignored; the program gets the default back.
  (cd "$folder" && exec env --default-signal=INT -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" \
    XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime" \
    TMPDIR="$work/tmp" "$folder/mekasto" "--port=$((20000 + RANDOM % 20000))" "$@" \
    >"$work/program.stdout" 2>"$work/program.stderr") &
  program_pid=$!
  local deadline=$((SECONDS + program_ready_seconds))
  until grep -qF "[SOCKETSERVER: server ready]" "$folder/logfile.txt" 2>/dev/null; do
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its server was ready"
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "no \"[SOCKETSERVER: server ready]\" in the log within $program_ready_seconds s"
    sleep 0.1
  done
  program_port=$(sed -nE 's/.*\[SOCKETSERVER: listening on port: ([0-9]+)\].*/\1/p' "$folder/logfile.txt" |
    tail -n 1)
  [ -n "$program_port" ] || fail "the log says \"server ready\" but names no port it listens on"
}

# wait_for_program_end MESSAGE - waits until the program has ended by itself and puts its exit
# status in program_status; fails with MESSAGE when it still runs after the stop wait.
wait_for_program_end() {
  local deadline=$((SECONDS + program_stop_seconds))
  while kill -0 "$program_pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$1 (still running after $program_stop_seconds s)"
    sleep 0.1
  done
  program_status=0
  wait "$program_pid" || program_status=$?
  program_pid=
}

# stop_program - SIGINT, as Ctrl-C, then wait_for_program_end.
stop_program() {
  kill -INT "$program_pid"
  wait_for_program_end "the program did not end on SIGINT"
}

# kill_program - for the EXIT trap: a program still running is killed and reaped.
kill_program() {
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
    kill -KILL "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  program_pid=
}

# show_log_tails FILE... - for a failure message: the last 40 lines of each file that is not empty,
# on stderr, each under its name relative to the work folder.
show_log_tails() {
  local file
  for file in "$@"; do
    if [ -s "$file" ]; then
      echo "--- last lines of ${file#"$work"/}" >&2
      tail -n 40 "$file" >&2
    fi
  done
}
