#!/usr/bin/env bash
# first-page.sh - the demo catalogue end to end: started on a free loopback port, its first page
# and its static files fetched with curl, the page rendered by a headless Chromium, then stopped
# by its pid.
#
# Usage: first-page.sh PROGRAM_FOLDER
# The program folder (the assembled demo) is copied first, so that the logs and the user INI file
# of this run stay apart from every other. Every wait is bounded; the demo and the browser are
# ended on every path out of the script (program-run.sh), and the copy is removed.
set -euo pipefail

source_folder=${1:?usage: first-page.sh PROGRAM_FOLDER}
work=$(mktemp -d "${TMPDIR:-/tmp}/demo-first-page.XXXXXX")
tools=$(dirname "$0")/../../tools
# shellcheck source-path=SCRIPTDIR source=../../tools/program-run.sh
source "$tools/program-run.sh"

fail() {
  echo "first-page: $*" >&2
  show_log_tails "$work/program/logfile.txt" "$work/program.stderr"
  exit 1
}

cleanup() {
  kill_program
  rm -rf "$work"
}
trap cleanup EXIT

cp -R "$source_folder" "$work/program"
# The program's mutexes, registry and temporary files stay in the work folder too.
start_program "$work/program"
url="http://127.0.0.1:$program_port/"

# The page as a plain client sees it: status, type, no caching, the welcome text.
status=$(curl -s --max-time 30 -D "$work/headers" -o "$work/body" -w '%{http_code}' "$url") ||
  fail "curl could not fetch $url"
[ "$status" = 200 ] || fail "$url answered $status"
tr -d '\r' <"$work/headers" >"$work/headers.txt"
grep -qiE '^Content-Type: text/html' "$work/headers.txt" || fail "no text/html: $(cat "$work/headers.txt")"
grep -qF 'Cache-Control: no-cache' "$work/headers.txt" || fail "no Cache-Control: no-cache"
grep -qF 'Pragma: no-cache' "$work/headers.txt" || fail "no Pragma: no-cache"
grep -qF 'Welcome' "$work/body" || fail "the page has no welcome: $(head -c 2000 "$work/body")"

# Every static file is answered with its type, so a browser renders the about page and applies
# the style sheet instead of showing their source.
"$tools/check-served-types.sh" "http://127.0.0.1:$program_port" "$work/program/htdocs" ||
  fail "a static file is answered with the wrong type"

# The page as a browser builds it. timeout ends the browser's whole process group.
browser=$(command -v chromium || command -v chromium-browser) || fail "no chromium on PATH"
timeout -k 5 90 env HOME="$work" "$browser" --headless --no-sandbox --disable-gpu \
  --disable-background-networking --no-first-run --user-data-dir="$work/profile" \
  --dump-dom "$url" >"$work/dom.html" 2>"$work/browser.stderr" ||
  fail "chromium failed: $(tail -n 20 "$work/browser.stderr")"
grep -qF 'Welcome' "$work/dom.html" || fail "the DOM has no welcome: $(head -c 2000 "$work/dom.html")"
grep -qE 's[0-9A-F]{32}' "$work/dom.html" || fail "the DOM has no session id: $(head -c 2000 "$work/dom.html")"

# SIGINT stops the server; the program then ends by itself.
stop_program
[ "$program_status" = 0 ] || fail "the demo ended with status $program_status after SIGINT"
echo "first-page: $url served the welcome and a session id; the demo stopped on SIGINT"
