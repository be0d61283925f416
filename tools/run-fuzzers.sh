#!/usr/bin/env bash
# run-fuzzers.sh BUILD - runs every fuzz target of a fuzz build for a bounded number of inputs.
# Each target starts from its seed folder (fuzz/corpus/<target> beside its source) when there is
# one; a crash, leak or time-out fails the run.
#
# Every target runs with a seed of its own derived from its name, so a commit gives the same
# answer on every machine and a failure is reproduced by the command printed with it. For a
# longer search by hand:
#   MEKASTO_FUZZ_SEED=random   a new random seed per target (printed, so a find can be replayed)
#   MEKASTO_FUZZ_SEED=N        this seed for every target
#   MEKASTO_FUZZ_SECONDS=N     each target runs N seconds instead of a number of inputs
#   MEKASTO_FUZZ_RUNS=N        inputs per target (default 20000; the XML targets get a tenth)
#   MEKASTO_FUZZ_JOBS=N        targets run at once (default: the number of cores)
# A crash input is kept as BUILD/fuzz-artifacts/<target>/crash-...; once its fault is mended it
# belongs in the target's seed folder, where every check replays it.
set -euo pipefail
build=$1
runs=${MEKASTO_FUZZ_RUNS:-20000}
seed_mode=${MEKASTO_FUZZ_SEED:-fixed}
seconds=${MEKASTO_FUZZ_SECONDS:-}
artifacts="$(cd "$build" && pwd)/fuzz-artifacts"

# The seed of a target: the CRC of its name (cksum), a positive 31-bit number.
name_seed() {
  local crc
  crc=$(printf '%s' "$1" | cksum | cut -d' ' -f1)
  echo $((crc % 2147483646 + 1))
}

# run_target TARGET: one target's run; its output goes to $logs/TARGET.log, and a failure leaves
# the lines that tell how to repeat it in $logs/TARGET.failed.
run_target() {
  local target=$1 start=$SECONDS binary seeds seed work max_len target_runs shown
  local -a budget options
  binary=$(find "$build" -type f -name "$target" -perm -u+x | head -n 1)
  if [ -z "$binary" ]; then
    echo "run-fuzzers: $target was not built" >"$logs/$target.failed"
    return
  fi
  seeds=$(find . -path ./build -prune -o -type d -path "*/fuzz/corpus/$target" -print | head -n 1)
  case "$seed_mode" in
    fixed) seed=$(name_seed "$target") ;;
    random) seed=$((($(od -An -N4 -tu4 /dev/urandom) % 2147483646) + 1)) ;;
    *) seed=$seed_mode ;;
  esac
  work=$(mktemp -d)
  mkdir -p "$artifacts/$target"
  # The XML readers' faults lie in long tokens (an attribute or text longer than the first piece
  # a file is read in, 64 KiB), so their targets get inputs of twice that; such inputs take far
  # longer each, so they get a tenth of the runs. The others stay short and fast.
  max_len=4096
  target_runs=$runs
  # The parser's costs of long comma lists and operator chains show only in long input; it is
  # left to grow its inputs (from short seeds) up to 64 KiB, at the full number of runs.
  # The INI and store file targets replace files (written, synced and renamed) for every input,
  # so they too get a tenth of the runs. The string table and condition targets translate or
  # evaluate each input several times over, and the libraries they link make each run's coverage
  # costly to collect, so they get a fifth.
  # The prepared-body target writes a script from each input and runs it in up to four contexts
  # of its own, and an input whose runs keep memory they allocated is run again for the leak
  # check, so it gets a fiftieth.
  case "$target" in
    *xml*) max_len=131072; target_runs=$(( (runs + 9) / 10 )) ;;
    script_prepared_body_fuzz) target_runs=$(( (runs + 49) / 50 )) ;;
    foundation_ini_file_fuzz | catalogue_store_file_fuzz) target_runs=$(( (runs + 9) / 10 )) ;;
    catalogue_string_table_fuzz | configurator_condition_fuzz) target_runs=$(( (runs + 4) / 5 )) ;;
    script_parser_fuzz) max_len=65536 ;;
  esac
  if [ -n "$seconds" ]; then
    budget=(-max_total_time="$seconds")
    shown="$seconds s"
  else
    budget=(-runs="$target_runs")
    shown="$target_runs runs"
  fi
  options=(-seed="$seed" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048)
  echo "fuzz: $target ($shown, seed $seed, inputs up to $max_len bytes)"
  if ! "$binary" "${budget[@]}" "${options[@]}" -print_final_stats=0 -artifact_prefix="$artifacts/$target/" \
      "$work" ${seeds:+"$seeds"} >"$logs/$target.log" 2>&1; then
    {
      echo "run-fuzzers: $target failed (seed $seed); the input is kept in $artifacts/$target/"
      echo "run-fuzzers: the same run again: $binary ${budget[*]} ${options[*]} \"\$(mktemp -d)\" ${seeds:-}"
      echo "run-fuzzers: one input again: $binary $artifacts/$target/<crash file>"
    } >"$logs/$target.failed"
    echo "fuzz: $target failed after $((SECONDS - start)) s"
  else
    echo "fuzz: $target passed in $((SECONDS - start)) s"
  fi
  rm -rf "$work"
}

case "$seed_mode" in
  fixed | random) ;;
  *[!0-9]* | '')
    echo "run-fuzzers: MEKASTO_FUZZ_SEED must be a number, 'random' or unset" >&2
    exit 2
    ;;
esac

# The targets run side by side, as many at once as there are cores; each is alone with its seed,
# so running them together changes no result.
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
parallel=${MEKASTO_FUZZ_JOBS:-$(nproc)}
# The long targets start first, longest first (tools/check-costs.txt), the others after them in
# the build's order: started late, a long target would run on alone while the other cores idle.
declare -A cost=()
while read -r name cost_seconds; do
  case "$name" in '' | '#'*) continue ;; esac
  cost[$name]=$cost_seconds
done <"$(dirname "$0")/check-costs.txt"
if [ ! -f "$build/fuzzers.txt" ]; then
  echo "run-fuzzers: $build/fuzzers.txt is missing: $build is not a fuzz build (-DMEKASTO_FUZZ=ON)" >&2
  exit 2
fi
targets=()
while read -r _ _ target; do
  targets+=("$target")
done < <(n=0; while read -r target; do
  [ -n "$target" ] && echo "${cost[$target]:-0} $((n++)) $target"
done <"$build/fuzzers.txt" | sort -k1,1nr -k2,2n)
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
wait

failed=0
for target in "${targets[@]}"; do
  if [ -f "$logs/$target.failed" ]; then
    [ -f "$logs/$target.log" ] && tail -n 40 "$logs/$target.log" >&2
    cat "$logs/$target.failed" >&2
    failed=$((failed + 1))
  fi
done
if [ "$failed" -gt 0 ]; then
  echo "run-fuzzers: $failed of ${#targets[@]} targets failed" >&2
  exit 1
fi
echo "run-fuzzers: ${#targets[@]} targets passed"
