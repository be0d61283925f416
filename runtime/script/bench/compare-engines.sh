#!/usr/bin/env bash
# compare-engines.sh - runs the same small kernels in orbisk and in two small bytecode
# JavaScript interpreters (duktape's "duk" and "mujs") side by side and prints, per kernel, the
# best wall time of 3 runs, the peak RSS of that run, and orbisk's ratio to the faster peer
# (time) and to the smaller peer (memory), then the geometric mean of the time ratios.
#
#   runtime/script/bench/compare-engines.sh [ORBISK [KERNEL...]]
#
# ORBISK is the runner to measure (default: build/rel/runtime/script/tools/orbisk, a Release
# build); the KERNELs named run alone (default: all). Every run's output is checked against the kernel's checksum; a wrong answer stops the
# script with status 1. The Debian packages "duktape" and "mujs" are installed when missing, and
# "time" for /usr/bin/time.
#
# The kernels are written once in Orbisk (native mode: functions at the top level, statements
# in the main block) and once in JavaScript; both forms do the same work in the same order.
set -euo pipefail

orbisk=${1:-build/rel/runtime/script/tools/orbisk}
runs=3

install_missing() {
  local wanted=()
  command -v duk >/dev/null || wanted+=(duktape)
  command -v mujs >/dev/null || wanted+=(mujs)
  [[ -x /usr/bin/time ]] || wanted+=(time)
  [[ ${#wanted[@]} -eq 0 ]] && return 0
  local sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  "${sudo[@]}" apt-get install -y "${wanted[@]}" >/dev/null
}

if [[ ! -x $orbisk ]]; then
  echo "compare-engines.sh: no runner at '$orbisk' (build the target orbisk first)" >&2
  exit 64
fi
install_missing

work=$(mktemp -d "${TMPDIR:-/tmp}/compare-engines-XXXXXX")
trap 'rm -rf "$work"' EXIT

kernels=(fib loop objects sort chain strings startup)
if [[ $# -gt 1 ]]; then
  for kernel in "${@:2}"; do
    if [[ " ${kernels[*]} " != *" $kernel "* ]]; then
      echo "compare-engines.sh: no kernel '$kernel' (${kernels[*]})" >&2
      exit 64
    fi
  done
  kernels=("${@:2}")
fi

# The kernel NAME in JavaScript, on stdout.
kernel_js() {
  case $1 in
  fib) cat <<'EOF'
function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }
print(fib(27));
EOF
  ;;
  loop) cat <<'EOF'
var s = 0;
for (var i = 0; i < 3000000; i++) { s = (s * 31 + i) % 1000003; }
print(s);
EOF
  ;;
  objects) cat <<'EOF'
var list = [];
for (var i = 0; i < 200000; i++) { list[i] = {x: i, y: i * 2, z: i + 1}; }
var s = 0;
for (var i = 0; i < 200000; i++) { var o = list[i]; s = (s + o.x + o.y + o.z) % 1000003; }
print(s);
EOF
  ;;
  sort) cat <<'EOF'
var list = [];
var x = 1;
for (var i = 0; i < 100000; i++) { x = (x * 7919 + 13) % 100003; list[i] = x; }
list.sort(function (p, q) { return p - q; });
var s = 0;
for (var i = 0; i < 100000; i++) { s = (s * 31 + list[i]) % 1000003; }
print(s);
EOF
  ;;
  chain) cat <<'EOF'
var root = {a: {b: {c: 1}}};
var s = 0;
for (var i = 0; i < 1000000; i++) { s = s + root.a.b.c; }
print(s);
EOF
  ;;
  strings) cat <<'EOF'
var s = "";
for (var i = 0; i < 200000; i++) { s = s + "x"; }
print(s.length);
EOF
  ;;
  startup) : ;;
  esac
}

# The kernel NAME in Orbisk, on stdout.
kernel_orbisk() {
  case $1 in
  fib) cat <<'EOF'
fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }
{ echo fib(27); }
EOF
  ;;
  loop) cat <<'EOF'
{
  s = 0;
  for (i = 0; i < 3000000; i++) { s = (s * 31 + i) % 1000003; }
  echo s;
}
EOF
  ;;
  objects) cat <<'EOF'
{
  list = [];
  for (i = 0; i < 200000; i++) { list[i] = {x: i, y: i * 2, z: i + 1}; }
  s = 0;
  for (i = 0; i < 200000; i++) { o = list[i]; s = (s + o.x + o.y + o.z) % 1000003; }
  echo s;
}
EOF
  ;;
  sort) cat <<'EOF'
{
  list = [];
  x = 1;
  for (i = 0; i < 100000; i++) { x = (x * 7919 + 13) % 100003; list[i] = x; }
  list.sort(function (p, q) { return p - q; });
  s = 0;
  for (i = 0; i < 100000; i++) { s = (s * 31 + list[i]) % 1000003; }
  echo s;
}
EOF
  ;;
  chain) cat <<'EOF'
{
  root = {a: {b: {c: 1}}};
  s = 0;
  for (i = 0; i < 1000000; i++) { s = s + root.a.b.c; }
  echo s;
}
EOF
  ;;
  strings) cat <<'EOF'
{
  s = "";
  for (i = 0; i < 200000; i++) { s = s + "x"; }
  echo s.length;
}
EOF
  ;;
  startup) : ;;
  esac
}

# The output every engine must print for the kernel NAME.
checksum() {
  case $1 in
  fib) echo 196418 ;;
  loop) echo 488037 ;;
  objects) echo 560003 ;;
  sort) echo 934865 ;;
  chain) echo 1000000 ;;
  strings) echo 200000 ;;
  startup) echo "" ;;
  esac
}

# Runs ENGINE on FILE $runs times; prints "best-milliseconds peak-rss-kb" of the fastest run.
# Stops the script when a run fails or prints anything but WANTED.
measure() {
  local engine=$1 file=$2 wanted=$3 best="" rss=""
  for ((run = 0; run < runs; ++run)); do
    local start end got
    start=$(date +%s%N)
    if ! /usr/bin/time -f %M -o "$work/rss" "$engine" "$file" >"$work/out" 2>"$work/err"; then
      echo "compare-engines.sh: $engine $file failed:" >&2
      cat "$work/err" >&2
      exit 1
    fi
    end=$(date +%s%N)
    got=$(tr -d '\n' <"$work/out")
    if [[ $got != "$wanted" ]]; then
      echo "compare-engines.sh: $engine $file printed '$got', not '$wanted'" >&2
      exit 1
    fi
    local took=$(((end - start) / 1000))
    if [[ -z $best || $took -lt $best ]]; then
      best=$took
      rss=$(tail -n 1 "$work/rss")
    fi
  done
  awk -v us="$best" -v kb="$rss" 'BEGIN { printf "%.1f %d\n", us / 1000, kb }'
}

echo "cores $(nproc), load average $(cut -d' ' -f1-3 /proc/loadavg), best of $runs"
printf '%-8s %10s %10s %10s %9s %9s %9s %7s %7s\n' kernel orbisk-ms duk-ms mujs-ms \
  orbisk-kb duk-kb mujs-kb time× rss×
ratios=()
for kernel in "${kernels[@]}"; do
  kernel_js "$kernel" >"$work/$kernel.js"
  kernel_orbisk "$kernel" >"$work/$kernel.b"
  wanted=$(checksum "$kernel")
  read -r oms okb < <(measure "$orbisk" "$work/$kernel.b" "$wanted")
  read -r dms dkb < <(measure duk "$work/$kernel.js" "$wanted")
  read -r mms mkb < <(measure mujs "$work/$kernel.js" "$wanted")
  read -r tr rr < <(awk -v o="$oms" -v d="$dms" -v m="$mms" -v ok="$okb" -v dk="$dkb" -v mk="$mkb" \
    'BEGIN { p = d < m ? d : m; q = dk < mk ? dk : mk; if (p <= 0) p = 0.1;
             printf "%.2f %.2f\n", o / p, ok / q }')
  ratios+=("$tr")
  printf '%-8s %10s %10s %10s %9s %9s %9s %7s %7s\n' "$kernel" "$oms" "$dms" "$mms" \
    "$okb" "$dkb" "$mkb" "$tr" "$rr"
done
printf '%s\n' "${ratios[@]}" | awk '{ sum += log($1); n++ } END { printf "geometric mean of time× %.2f\n", exp(sum / n) }'
