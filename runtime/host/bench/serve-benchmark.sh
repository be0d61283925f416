#!/usr/bin/env bash
# serve-benchmark.sh - serves one folder of static files (a page of 1 KiB and a large picture)
# with our HTTP server and with nginx in two configurations on 127.0.0.1, loads all three with the
# same bounded wrk runs and prints requests per second and the 99th-percentile latency side by
# side, with our share of each nginx's rate on each row. The two nginx: the kit's configuration
# (the few lines below, nginx's defaults otherwise) and one configured for small files (the same
# with "sendfile off" said explicitly, as a site serving small files sets it).
#
#   runtime/host/bench/serve-benchmark.sh [SERVER [PROGRAM]]
#
# SERVER is the program to measure (default: build/bench/runtime/host/bench/host_serve_folder of
# a Release build with -DMEKASTO_BENCHMARKS=ON). wrk and nginx come from tools/install-deps.sh.
# Each run lasts BENCH_SECONDS (default 5) with BENCH_THREADS wrk threads (default 2); rows: the
# page with BENCH_CONNECTIONS connections (default 32), with and without keep-alive, and the
# picture with 8 connections. BENCH_WORKERS (default 1) is both our server's worker count and
# nginx's number of worker processes. On a shared machine, BENCH_SERVER_CPUS and BENCH_CLIENT_CPUS
# (taskset lists, e.g. 4-7 and 0-3) pin both servers to the same processors and wrk to others.
# BENCH_BASELINE names a second build of our server (the starting binary of a change): it serves
# the same folder beside ours and each row then measures it too, right after ours, with its share
# of nginx for small files; BENCH_ROUNDS (default 1) repeats the rows, so that on a shared machine
# the runs of all servers interleave and their spread shows. BENCH_ROWS (default "keep-alive close
# picture") chooses the rows.
#
# PROGRAM (default: build/bench/sizing/shell/mekasto) then serves a small catalogue in
# server-only mode, whose request-handler script builds a page of 40 lines for every POST /quin;
# 8 connections post to it and the last row gives its rate and 99th percentile against the
# target of 5 ms (nginx has no part in it). PROGRAM "-" leaves that row out.
set -euo pipefail

server=${1:-build/bench/runtime/host/bench/host_serve_folder}
program=${2:-build/bench/sizing/shell/mekasto}
seconds=${BENCH_SECONDS:-5}
wrk_threads=${BENCH_THREADS:-2}
page_connections=${BENCH_CONNECTIONS:-32}
workers=${BENCH_WORKERS:-1}
baseline=${BENCH_BASELINE:-}
rounds=${BENCH_ROUNDS:-1}
rows=${BENCH_ROWS:-keep-alive close picture}
server_pin=()
client_pin=()
[ -n "${BENCH_SERVER_CPUS:-}" ] && server_pin=(taskset -c "$BENCH_SERVER_CPUS")
[ -n "${BENCH_CLIENT_CPUS:-}" ] && client_pin=(taskset -c "$BENCH_CLIENT_CPUS")
for tool in wrk nginx; do
  command -v "$tool" >/dev/null || { echo "serve-benchmark: $tool is missing (tools/install-deps.sh)" >&2; exit 1; }
done
[ -x "$server" ] || { echo "serve-benchmark: $server is not built" >&2; exit 1; }
[ -z "$baseline" ] || [ -x "$baseline" ] || { echo "serve-benchmark: $baseline is not built" >&2; exit 1; }
[ "$program" = - ] || [ -x "$program" ] || { echo "serve-benchmark: $program is not built" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/site" "$work/nginx"
# nginx's worker runs as another user: the site must be readable by it.
chmod 755 "$work" "$work/site"
# The page: lines of a small catalogue page, filled up to exactly 1 KiB with blanks.
{
  echo "<!DOCTYPE html><html><head><title>page</title></head><body>"
  for i in $(seq 1 22); do echo "<p>Line $i of a small catalogue page.</p>"; done
  echo "</body></html>"
} >"$work/site/page.html"
page_bytes=$(wc -c <"$work/site/page.html")
[ "$page_bytes" -le 1024 ] || { echo "serve-benchmark: the page is larger than 1 KiB" >&2; exit 1; }
printf '%*s' $((1024 - page_bytes)) '' >>"$work/site/page.html"
head -c 1048576 /dev/urandom >"$work/site/picture.png"
chmod 644 "$work/site/page.html" "$work/site/picture.png"

# start_ours NAME PROGRAM: starts our server program over the site and prints its port.
start_ours() {
  local name=$1 program=$2
  "${server_pin[@]}" "$program" "$work/site" 0 "$workers" >"$work/$name.out" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 50); do grep -q '^port ' "$work/$name.out" && break; sleep 0.1; done
  local port
  port=$(sed -n 's/^port //p' "$work/$name.out")
  [ -n "$port" ] || { echo "serve-benchmark: $program did not start" >&2; cat "$work/$name.out" >&2; exit 1; }
  ours_started=$port
}
start_ours ours "$server"
ours_port=$ours_started
base_port=
if [ -n "$baseline" ]; then
  start_ours base "$baseline"
  base_port=$ours_started
fi

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
# start_nginx NAME PORT [DIRECTIVE...] - nginx with its own prefix folder $work/NAME on the port,
# the directives added to its http block; returns once the port answers.
start_nginx() {
  local name=$1 port=$2
  shift 2
  mkdir -p "$work/$name"
  cat >"$work/$name/nginx.conf" <<CONF
worker_processes $workers;
daemon off;
pid $work/$name/nginx.pid;
error_log $work/$name/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  types { text/html html; image/png png; }
  client_body_temp_path $work/$name/body;
  proxy_temp_path $work/$name/proxy;
  fastcgi_temp_path $work/$name/fastcgi;
  uwsgi_temp_path $work/$name/uwsgi;
  scgi_temp_path $work/$name/scgi;
  $*
  server {
    listen 127.0.0.1:$port;
    root $work/site;
  }
}
CONF
  "${server_pin[@]}" nginx -p "$work/$name" -c "$work/$name/nginx.conf" &
  pids+=($!)
  for _ in $(seq 1 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
    sleep 0.1
  done
  echo "serve-benchmark: nginx ($name) did not start" >&2
  exit 1
}
nginx_port=$(free_port)
start_nginx nginx "$nginx_port"
small_port=$(free_port)
start_nginx nginx-small "$small_port" "sendfile off;"

# run PORT PATH CONNECTIONS [HEADER [SCRIPT]]: "requests/s p99" of one wrk run.
run() {
  local port=$1 path=$2 connections=$3 header=${4:-} script=${5:-}
  local args=(-t"$wrk_threads" -c"$connections" -d"${seconds}s" --latency)
  [ -n "$header" ] && args+=(-H "$header")
  [ -n "$script" ] && args+=(-s "$script")
  local output
  output=$("${client_pin[@]}" wrk "${args[@]}" "http://127.0.0.1:$port$path")
  if grep -q 'Socket errors' <<<"$output" || grep -q 'Non-2xx' <<<"$output"; then
    echo "serve-benchmark: errors on $path:" >&2
    echo "$output" >&2
    exit 1
  fi
  local rate p99
  rate=$(awk '/^Requests\/sec:/ {print $2}' <<<"$output")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$output")
  if [ -z "$rate" ] || [ -z "$p99" ] || ! awk -v r="$rate" 'BEGIN { exit !(r + 0 > 0) }'; then
    echo "serve-benchmark: no figures for $path:" >&2
    echo "$output" >&2
    exit 1
  fi
  echo "$rate $p99"
}

echo "workers: $workers, wrk threads: $wrk_threads, $(nproc) cores, load average $(uptime | sed 's/.*load average: //')"
echo "nginx: the kit's configuration, and one for small files (sendfile off)"
[ -n "$baseline" ] && echo "base: $baseline"
base_titles=()
[ -n "$baseline" ] && base_titles=("base req/s" "base p99" "share")
printf '%-34s %12s %9s %12s %9s %6s %12s %9s %6s' "run" "ours req/s" "ours p99" "kit req/s" "kit p99" "share" \
  "small req/s" "small p99" "share"
[ -n "$baseline" ] && printf ' %12s %9s %6s' "${base_titles[@]}"
echo
share() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
row() {
  local name=$1 path=$2 connections=$3 header=${4:-}
  local ours base theirs small
  # A failed run exits only its command substitution: the row must stop the script itself.
  ours=$(run "$ours_port" "$path" "$connections" "$header") || exit 1
  if [ -n "$baseline" ]; then base=$(run "$base_port" "$path" "$connections" "$header") || exit 1; fi
  theirs=$(run "$nginx_port" "$path" "$connections" "$header") || exit 1
  small=$(run "$small_port" "$path" "$connections" "$header") || exit 1
  read -r our_rate our_p99 <<<"$ours"
  read -r their_rate their_p99 <<<"$theirs"
  read -r small_rate small_p99 <<<"$small"
  printf '%-34s %12s %9s %12s %9s %6s %12s %9s %6s' "$name" "$our_rate" "$our_p99" "$their_rate" "$their_p99" \
    "$(share "$our_rate" "$their_rate")" "$small_rate" "$small_p99" "$(share "$our_rate" "$small_rate")"
  if [ -n "$baseline" ]; then
    read -r base_rate base_p99 <<<"$base"
    printf ' %12s %9s %6s' "$base_rate" "$base_p99" "$(share "$base_rate" "$small_rate")"
  fi
  echo
}
for _ in $(seq 1 "$rounds"); do
  for chosen in $rows; do
    case $chosen in
      keep-alive) row "page, $page_connections connections, keep-alive" /page.html "$page_connections" "Connection: keep-alive" ;;
      close) row "page, $page_connections connections, close" /page.html "$page_connections" "Connection: close" ;;
      picture) row "picture (1 MiB), 8 connections" /picture.png 8 "Connection: keep-alive" ;;
      *) echo "serve-benchmark: no row $chosen" >&2; exit 1 ;;
    esac
  done
done
[ "$program" = - ] && exit 0

# The catalogue: the program beside its init script, serving only its html folder.
mkdir -p "$work/catalog/html"
# The program loads the selection library and its database from its own folder at start-up.
cp "$program" "$work/catalog/mekasto"
program_folder=$(dirname "$program")
for beside in libcorvane.so corvane_2003_test.db3; do
  [ -f "$program_folder/$beside" ] || { echo "serve-benchmark: $program_folder/$beside is missing" >&2; exit 1; }
  cp "$program_folder/$beside" "$work/catalog/"
done
quin_port=$(free_port)
cat >"$work/catalog/init.ob" <<INIT
#mode(ecma)
setstring("AUTOSTARTINTERNETSERVER", "CATALOG", "true");
setstring("INTERNETSERVERINCDMODE", "CATALOG", "false");
setstring("DOCUMENT_ROOT", "CATALOG.SOCKETSERVER", "\$PROGDIR\$/html");
setint("PORT", "CATALOG", $quin_port);
INIT
cat >"$work/catalog/HANDLE_REQUEST.b" <<'SCRIPT'
#mode(ecma)
if (URL_PATH != "/quin") return 2;
var page = "<!DOCTYPE html><html><head><title>page</title></head><body>\n";
for (var i = 1; i <= 40; i++) page += "<p>Line " + i + " of a catalogue page.</p>\n";
RESULT = page + "</body></html>\n";
MIMETYPE = "text/html";
return 1;
SCRIPT
cat >"$work/post.lua" <<'LUA'
wrk.method = "POST"
wrk.body = "QNSUBMITEVENT=NEXT&field=value"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
LUA
(cd "$work/catalog" && exec ./mekasto >"$work/catalog.out" 2>&1) &
pids+=($!)
quin_up=
for _ in $(seq 1 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$quin_port") 2>/dev/null && { quin_up=1; break; }
  sleep 0.1
done
[ -n "$quin_up" ] || { echo "serve-benchmark: the program did not start" >&2; cat "$work/catalog.out" >&2; exit 1; }
quin=$(run "$quin_port" /quin 8 "Connection: keep-alive" "$work/post.lua") || exit 1
read -r quin_rate quin_p99 <<<"$quin"
printf '%-34s %12s %9s %12s %9s %6s %12s %9s %6s\n' "POST /quin script page, 8 conn." "$quin_rate" "$quin_p99" "-" "-" \
  "" "-" "-" \
  "$(awk -v p="$quin_p99" 'BEGIN {
    v = p + 0; if (p ~ /us$/) v /= 1000; else if (p ~ /ms$/) v += 0; else if (p ~ /s$/) v *= 1000;
    print (v < 5 ? "<5ms" : ">=5ms") }')"
