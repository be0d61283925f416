#!/usr/bin/env bash
# compare-engines.sh - runs the same small kernels in orbisk and in two small bytecode
# JavaScript interpreters (duktape's "duk" and "mujs") side by side and prints, per kernel and
# form, the median wall time of 5 runs, the median peak RSS, and orbisk's ratio to the faster
# of the two (time) and to the smaller (memory), then the geometric mean of the time ratios per
# form and over both. QuickJS's "qjs", the stronger interpreter, runs beside them as a third
# peer when its source snapshot is there (see below): its columns and orbisk's time ratio to it
# ("qjs×") follow, with that ratio's geometric means.
#
#   runtime/script/bench/compare-engines.sh [ORBISK [KERNEL...]]
#
# ORBISK is the runner to measure (default: build/rel/runtime/script/tools/orbisk, a Release
# build); the KERNELs named run alone (default: all). COMPARE_BASELINE names a second orbisk
# runner (another build, say of the commit a change started from), measured in the same
# rounds and shown in the columns "base-ms" and "base-kb"; COMPARE_RUNS sets the number of runs
# (default 5). The engines run interleaved (orbisk, baseline, duk, mujs, orbisk, ...), so that a
# change of the machine's load falls on all of them alike. Every run's output is checked against
# the kernel's checksum; a wrong answer stops the script with status 1. The Debian packages
# "duktape" and "mujs" are installed when missing, and "time" for /usr/bin/time.
#
# QuickJS is built from the folder "shared/peers" beside the repository (its build-quickjs.sh,
# into COMPARE_QJS_DIR, default ${TMPDIR:-/tmp}/quickjs-peer, outside the repository) and run
# from there; it is only measured against, never built into the project. Without that folder
# the script says it skipped QuickJS and shows "-" in its columns.
#
# The kernels are written once in Orbisk (native mode: functions at the top level, statements
# in the main block) and once in JavaScript; both do the same work in the same order.
set -euo pipefail

orbisk=${1:-build/rel/runtime/script/tools/orbisk}
runs=${COMPARE_RUNS:-5}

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

baseline=${COMPARE_BASELINE:-}
for runner in "$orbisk" ${baseline:+"$baseline"}; do
  if [[ ! -x $runner ]]; then
    echo "compare-engines.sh: no runner at '$runner' (build the target orbisk first)" >&2
    exit 64
  fi
done
install_missing

qjs=
peers=$(cd "$(dirname "$0")/../../.." && pwd)/../shared/peers
if [[ -x $peers/build-quickjs.sh ]]; then
  echo "compare-engines.sh: building QuickJS's qjs from $peers (once)" >&2
  qjs=$("$peers/build-quickjs.sh" "${COMPARE_QJS_DIR:-${TMPDIR:-/tmp}/quickjs-peer}") || exit 1
else
  echo "compare-engines.sh: skipped QuickJS: no peers folder at $peers" >&2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/compare-engines-XXXXXX")
trap 'rm -rf "$work"' EXIT

kernels=(fib loop bits objects sort chain strings page startup)
if [[ $# -gt 1 ]]; then
  for kernel in "${@:2}"; do
    if [[ " ${kernels[*]} " != *" $kernel "* ]]; then
      echo "compare-engines.sh: no kernel '$kernel' (${kernels[*]})" >&2
      exit 64
    fi
  done
  kernels=("${@:2}")
fi

# The forms a kernel is written in: "top" (the work at the top level of the main block or the
# script) and "fn" (the same work inside a function called once from the top level: locals
# declared with var, the loop counter and the accumulators local, an object root passed as a
# parameter). The page kernel is a function by nature and start-up has no work to wrap.
kernel_forms() {
  case $1 in
  page) echo fn ;;
  startup) echo top ;;
  *) echo top fn ;;
  esac
}

# The kernel NAME in form FORM in JavaScript, on stdout.
kernel_js() {
  case $1.$2 in
  fib.top) cat <<'EOF'
function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }
print(fib(27));
EOF
  ;;
  fib.fn) cat <<'EOF'
function fib(n) { var a; var b; if (n < 2) return n; a = fib(n - 1); b = fib(n - 2); return a + b; }
function run(n) { var r = fib(n); return r; }
print(run(27));
EOF
  ;;
  loop.top) cat <<'EOF'
var s = 0;
for (var i = 0; i < 3000000; i++) { s = (s * 31 + i) % 1000003; }
print(s);
EOF
  ;;
  loop.fn) cat <<'EOF'
function run(n) {
  var s = 0;
  for (var i = 0; i < n; i++) { s = (s * 31 + i) % 1000003; }
  return s;
}
print(run(3000000));
EOF
  ;;
  bits.top) cat <<'EOF'
var s = 7;
var d = 0.5;
for (var i = 0; i < 3000000; i++) { s = (s ^ (i & 1023)) % 65521 + (i & 7); d = (d + s * 0.25) % 1024.5; }
print(s * 10000 + (d - d % 1));
EOF
  ;;
  bits.fn) cat <<'EOF'
function run(n) {
  var s = 7;
  var d = 0.5;
  for (var i = 0; i < n; i++) { s = (s ^ (i & 1023)) % 65521 + (i & 7); d = (d + s * 0.25) % 1024.5; }
  return s * 10000 + (d - d % 1);
}
print(run(3000000));
EOF
  ;;
  objects.top) cat <<'EOF'
var list = [];
for (var i = 0; i < 200000; i++) { list[i] = {x: i, y: i * 2, z: i + 1}; }
var s = 0;
for (var i = 0; i < 200000; i++) { var o = list[i]; s = (s + o.x + o.y + o.z) % 1000003; }
print(s);
EOF
  ;;
  objects.fn) cat <<'EOF'
function run(n) {
  var list = [];
  for (var i = 0; i < n; i++) { list[i] = {x: i, y: i * 2, z: i + 1}; }
  var s = 0;
  for (var i = 0; i < n; i++) { var o = list[i]; s = (s + o.x + o.y + o.z) % 1000003; }
  return s;
}
print(run(200000));
EOF
  ;;
  sort.top) cat <<'EOF'
var list = [];
var x = 1;
for (var i = 0; i < 100000; i++) { x = (x * 7919 + 13) % 100003; list[i] = x; }
list.sort(function (p, q) { return p - q; });
var s = 0;
for (var i = 0; i < 100000; i++) { s = (s * 31 + list[i]) % 1000003; }
print(s);
EOF
  ;;
  sort.fn) cat <<'EOF'
function run(n) {
  var list = [];
  var x = 1;
  for (var i = 0; i < n; i++) { x = (x * 7919 + 13) % 100003; list[i] = x; }
  list.sort(function (p, q) { return p - q; });
  var s = 0;
  for (var i = 0; i < n; i++) { s = (s * 31 + list[i]) % 1000003; }
  return s;
}
print(run(100000));
EOF
  ;;
  chain.top) cat <<'EOF'
var root = {a: {b: {c: 1}}};
var s = 0;
for (var i = 0; i < 1000000; i++) { s = s + root.a.b.c; }
print(s);
EOF
  ;;
  chain.fn) cat <<'EOF'
function run(root, n) {
  var s = 0;
  for (var i = 0; i < n; i++) { s = s + root.a.b.c; }
  return s;
}
print(run({a: {b: {c: 1}}}, 1000000));
EOF
  ;;
  strings.top) cat <<'EOF'
var s = "";
for (var i = 0; i < 200000; i++) { s = s + "x"; }
print(s.length);
EOF
  ;;
  strings.fn) cat <<'EOF'
function run(n) {
  var s = "";
  for (var i = 0; i < n; i++) { s = s + "x"; }
  return s.length;
}
print(run(200000));
EOF
  ;;
  page.fn) cat <<'EOF'
function cell(text) { return "<td>" + text + "</td>"; }
function money(cents) { return "" + (cents - cents % 100) / 100 + "." + (cents % 100 < 10 ? "0" : "") + cents % 100; }
function row(item, index) {
  var line = "<tr class=\"" + (index % 2 == 0 ? "even" : "odd") + "\">";
  line = line + cell(item.name) + cell(item.count) + cell(money(item.cents)) + cell((item.cents * item.count / 100).toFixed(2));
  return line + "</tr>\n";
}
function table(store) {
  var html = "<table>\n<tr><th>Name</th><th>Count</th><th>Price</th><th>Total</th></tr>\n";
  for (var i = 0; i < store.rows.length; i++) { html = html + row(store.rows[i], i); }
  return html + "</table>\n";
}
function run(pages) {
  var store = {rows: []};
  for (var i = 0; i < 200; i++) { store.rows[i] = {name: "Motor " + (i * 37 % 1000), count: i % 9 + 1, cents: i * 1234 % 99991}; }
  var total = 0;
  for (var page = 0; page < pages; page++) { total = total + table(store).length; }
  return total;
}
print(run(300));
EOF
  ;;
  startup.top) : ;;
  esac
}

# The kernel NAME in form FORM in Orbisk, on stdout.
kernel_orbisk() {
  case $1.$2 in
  fib.top) cat <<'EOF'
fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }
{ echo fib(27); }
EOF
  ;;
  fib.fn) cat <<'EOF'
fib(n) { var a; var b; if (n < 2) return n; a = fib(n - 1); b = fib(n - 2); return a + b; }
run(n) { var r = fib(n); return r; }
{ echo run(27); }
EOF
  ;;
  loop.top) cat <<'EOF'
{
  s = 0;
  for (i = 0; i < 3000000; i++) { s = (s * 31 + i) % 1000003; }
  echo s;
}
EOF
  ;;
  loop.fn) cat <<'EOF'
run(n) {
  var s = 0;
  for (var i = 0; i < n; i++) { s = (s * 31 + i) % 1000003; }
  return s;
}
{ echo run(3000000); }
EOF
  ;;
  bits.top) cat <<'EOF'
{
  s = 7;
  d = 0.5;
  for (i = 0; i < 3000000; i++) { s = (s ^ (i & 1023)) % 65521 + (i & 7); d = (d + s * 0.25) % 1024.5; }
  echo s * 10000 + (d - d % 1);
}
EOF
  ;;
  bits.fn) cat <<'EOF'
run(n) {
  var s = 7;
  var d = 0.5;
  for (var i = 0; i < n; i++) { s = (s ^ (i & 1023)) % 65521 + (i & 7); d = (d + s * 0.25) % 1024.5; }
  return s * 10000 + (d - d % 1);
}
{ echo run(3000000); }
EOF
  ;;
  objects.top) cat <<'EOF'
{
  list = [];
  for (i = 0; i < 200000; i++) { list[i] = {x: i, y: i * 2, z: i + 1}; }
  s = 0;
  for (i = 0; i < 200000; i++) { o = list[i]; s = (s + o.x + o.y + o.z) % 1000003; }
  echo s;
}
EOF
  ;;
  objects.fn) cat <<'EOF'
run(n) {
  var list = [];
  for (var i = 0; i < n; i++) { list[i] = {x: i, y: i * 2, z: i + 1}; }
  var s = 0;
  for (var i = 0; i < n; i++) { var o = list[i]; s = (s + o.x + o.y + o.z) % 1000003; }
  return s;
}
{ echo run(200000); }
EOF
  ;;
  sort.top) cat <<'EOF'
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
  sort.fn) cat <<'EOF'
run(n) {
  var list = [];
  var x = 1;
  for (var i = 0; i < n; i++) { x = (x * 7919 + 13) % 100003; list[i] = x; }
  list.sort(function (p, q) { return p - q; });
  var s = 0;
  for (var i = 0; i < n; i++) { s = (s * 31 + list[i]) % 1000003; }
  return s;
}
{ echo run(100000); }
EOF
  ;;
  chain.top) cat <<'EOF'
{
  root = {a: {b: {c: 1}}};
  s = 0;
  for (i = 0; i < 1000000; i++) { s = s + root.a.b.c; }
  echo s;
}
EOF
  ;;
  chain.fn) cat <<'EOF'
run(root, n) {
  var s = 0;
  for (var i = 0; i < n; i++) { s = s + root.a.b.c; }
  return s;
}
{ echo run({a: {b: {c: 1}}}, 1000000); }
EOF
  ;;
  strings.top) cat <<'EOF'
{
  s = "";
  for (i = 0; i < 200000; i++) { s = s + "x"; }
  echo s.length;
}
EOF
  ;;
  strings.fn) cat <<'EOF'
run(n) {
  var s = "";
  for (var i = 0; i < n; i++) { s = s + "x"; }
  return s.length;
}
{ echo run(200000); }
EOF
  ;;
  page.fn) cat <<'EOF'
cell(text) { return "<td>" + text + "</td>"; }
money(cents) { return "" + (cents - cents % 100) / 100 + "." + (cents % 100 < 10 ? "0" : "") + cents % 100; }
row(item, index) {
  var line = "<tr class=\"" + (index % 2 == 0 ? "even" : "odd") + "\">";
  line = line + cell(item.name) + cell(item.count) + cell(money(item.cents)) + cell((item.cents * item.count / 100).toFixed(2));
  return line + "</tr>\n";
}
table(store) {
  var html = "<table>\n<tr><th>Name</th><th>Count</th><th>Price</th><th>Total</th></tr>\n";
  for (var i = 0; i < store.rows.length; i++) { html = html + row(store.rows[i], i); }
  return html + "</table>\n";
}
run(pages) {
  var store = {rows: []};
  for (var i = 0; i < 200; i++) { store.rows[i] = {name: "Motor " + (i * 37 % 1000), count: i % 9 + 1, cents: i * 1234 % 99991}; }
  var total = 0;
  for (var page = 0; page < pages; page++) { total = total + table(store).length; }
  return total;
}
{ echo run(300); }
EOF
  ;;
  startup.top) : ;;
  esac
}

# The output every engine must print for the kernel NAME (both forms print the same).
checksum() {
  case $1 in
  fib) echo 196418 ;;
  loop) echo 488037 ;;
  bits) echo 70073 ;;
  objects) echo 560003 ;;
  sort) echo 934865 ;;
  chain) echo 1000000 ;;
  strings) echo 200000 ;;
  page) echo 4877700 ;;
  startup) echo "" ;;
  esac
}

# Runs ENGINE on FILE once; prints "milliseconds peak-rss-kb". Stops the script when the run
# fails or prints anything but WANTED.
measure_once() {
  local engine=$1 file=$2 wanted=$3 start end got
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
  awk -v us="$(((end - start) / 1000))" -v kb="$(tail -n 1 "$work/rss")" 'BEGIN { printf "%.1f %d\n", us / 1000, kb }'
}

# The median of the numbers given.
median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "cores $(nproc) of $(nproc --all), load average $(cut -d' ' -f1-3 /proc/loadavg), median of $runs interleaved runs"
printf '%-12s %10s %10s %10s %10s %9s %9s %9s %9s %7s %7s %10s %9s %7s\n' kernel orbisk-ms base-ms duk-ms \
  mujs-ms orbisk-kb base-kb duk-kb mujs-kb time× rss× qjs-ms qjs-kb qjs×
declare -A ratios=() qjs_ratios=()
for kernel in "${kernels[@]}"; do
  for form in $(kernel_forms "$kernel"); do
    name=$kernel.$form
    kernel_js "$kernel" "$form" >"$work/$name.js"
    kernel_orbisk "$kernel" "$form" >"$work/$name.b"
    wanted=$(checksum "$kernel")
    engines=("$orbisk" "$baseline" duk mujs "$qjs")
    files=("$work/$name.b" "$work/$name.b" "$work/$name.js" "$work/$name.js" "$work/$name.js")
    declare -A times=() sizes=()
    for ((run = 0; run < runs; ++run)); do
      for e in 0 1 2 3 4; do
        [[ -n ${engines[$e]} ]] || continue
        read -r ms kb < <(measure_once "${engines[$e]}" "${files[$e]}" "$wanted")
        times[$e]+="$ms "
        sizes[$e]+="$kb "
      done
    done
    medians=()
    for e in 0 1 2 3 4; do
      if [[ -n ${engines[$e]} ]]; then
        # shellcheck disable=SC2086 # the lists are space-separated numbers
        medians+=("$(median ${times[$e]})" "$(median ${sizes[$e]})")
      else
        medians+=(- -)
      fi
    done
    unset times sizes
    read -r tr rr < <(awk -v o="${medians[0]}" -v d="${medians[4]}" -v m="${medians[6]}" \
      -v ok="${medians[1]}" -v dk="${medians[5]}" -v mk="${medians[7]}" \
      'BEGIN { p = d < m ? d : m; q = dk < mk ? dk : mk; if (p <= 0) p = 0.1;
               printf "%.2f %.2f\n", o / p, ok / q }')
    ratios[$form]+="$tr "
    qr=-
    if [[ -n $qjs ]]; then
      qr=$(awk -v o="${medians[0]}" -v q="${medians[8]}" 'BEGIN { if (q <= 0) q = 0.1; printf "%.2f\n", o / q }')
      qjs_ratios[$form]+="$qr "
    fi
    printf '%-12s %10s %10s %10s %10s %9s %9s %9s %9s %7s %7s %10s %9s %7s\n' "$name" "${medians[0]}" "${medians[2]}" \
      "${medians[4]}" "${medians[6]}" "${medians[1]}" "${medians[3]}" "${medians[5]}" "${medians[7]}" "$tr" "$rr" \
      "${medians[8]}" "${medians[9]}" "$qr"
  done
done
for form in top fn; do
  [[ -n ${ratios[$form]:-} ]] || continue
  printf '%s\n' ${ratios[$form]} | awk -v form="$form" \
    '{ sum += log($1); n++ } END { printf "geometric mean of time× (%s form) %.2f\n", form, exp(sum / n) }'
done
printf '%s\n' ${ratios[top]:-} ${ratios[fn]:-} | awk '{ sum += log($1); n++ } END { printf "geometric mean of time× (both forms) %.2f\n", exp(sum / n) }'
if [[ -n $qjs ]]; then
  for form in top fn; do
    [[ -n ${qjs_ratios[$form]:-} ]] || continue
    # shellcheck disable=SC2086 # the lists are space-separated numbers
    printf '%s\n' ${qjs_ratios[$form]} | awk -v form="$form" \
      '{ sum += log($1); n++ } END { printf "geometric mean of qjs× (%s form) %.2f\n", form, exp(sum / n) }'
  done
fi
echo "load average after $(cut -d' ' -f1-3 /proc/loadavg)"
