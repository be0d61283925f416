#!/usr/bin/env bash
# serve-benchmark.sh - serves one folder of static files (a small page and a large picture) with
# our HTTP server and with nginx (one worker process) on 127.0.0.1, loads both with the same
# bounded wrk runs and prints requests per second and the 99th-percentile latency side by side,
# with our share of nginx's rate on each row.
#
#   runtime/host/bench/serve-benchmark.sh [SERVER]
#
# SERVER is the program to measure (default: build/bench/runtime/host/bench/host_serve_folder of
# a Release build with -DMEKASTO_BENCHMARKS=ON). wrk and nginx come from tools/install-deps.sh.
# Each run lasts BENCH_SECONDS (default 5) with 2 threads; rows: the page with 32 connections,
# with and without keep-alive, and the picture with 8 connections.
set -euo pipefail

server=${1:-build/bench/runtime/host/bench/host_serve_folder}
seconds=${BENCH_SECONDS:-5}
for tool in wrk nginx; do
  command -v "$tool" >/dev/null || { echo "serve-benchmark: $tool is missing (tools/install-deps.sh)" >&2; exit 1; }
done
[ -x "$server" ] || { echo "serve-benchmark: $server is not built" >&2; exit 1; }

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
{
  echo "<!DOCTYPE html><html><head><title>page</title></head><body>"
  for i in $(seq 1 40); do echo "<p>Line $i of a small catalogue page.</p>"; done
  echo "</body></html>"
} >"$work/site/page.html"
head -c 1048576 /dev/urandom >"$work/site/picture.png"
chmod 644 "$work/site/page.html" "$work/site/picture.png"

"$server" "$work/site" >"$work/ours.out" 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do grep -q '^port ' "$work/ours.out" && break; sleep 0.1; done
ours_port=$(sed -n 's/^port //p' "$work/ours.out")
[ -n "$ours_port" ] || { echo "serve-benchmark: our server did not start" >&2; cat "$work/ours.out" >&2; exit 1; }

nginx_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes 1;
daemon off;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  types { text/html html; image/png png; }
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/site;
  }
}
CONF
nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" &
pids+=($!)
for _ in $(seq 1 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$nginx_port") 2>/dev/null && break
  sleep 0.1
done

# run PORT PATH CONNECTIONS [HEADER]: "requests/s p99" of one wrk run.
run() {
  local port=$1 path=$2 connections=$3 header=${4:-}
  local args=(-t2 -c"$connections" -d"${seconds}s" --latency)
  [ -n "$header" ] && args+=(-H "$header")
  local output
  output=$(wrk "${args[@]}" "http://127.0.0.1:$port$path")
  if grep -q 'Socket errors' <<<"$output" || grep -q 'Non-2xx' <<<"$output"; then
    echo "serve-benchmark: errors on $path:" >&2
    echo "$output" >&2
    exit 1
  fi
  local rate p99
  rate=$(awk '/^Requests\/sec:/ {print $2}' <<<"$output")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$output")
  echo "$rate $p99"
}

printf '%-34s %14s %10s %14s %10s %8s\n' "run" "ours req/s" "ours p99" "nginx req/s" "nginx p99" "share"
row() {
  local name=$1 path=$2 connections=$3 header=${4:-}
  local ours theirs
  ours=$(run "$ours_port" "$path" "$connections" "$header")
  theirs=$(run "$nginx_port" "$path" "$connections" "$header")
  read -r our_rate our_p99 <<<"$ours"
  read -r their_rate their_p99 <<<"$theirs"
  printf '%-34s %14s %10s %14s %10s %8s\n' "$name" "$our_rate" "$our_p99" "$their_rate" "$their_p99" \
    "$(awk -v a="$our_rate" -v b="$their_rate" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
}
row "page, 32 connections, keep-alive" /page.html 32 "Connection: keep-alive"
row "page, 32 connections, close" /page.html 32 "Connection: close"
row "picture (1 MiB), 8 connections" /picture.png 8 "Connection: keep-alive"
