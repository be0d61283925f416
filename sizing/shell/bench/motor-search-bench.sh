#!/usr/bin/env bash
# motor-search-bench.sh - the motor search from its page, timed over generated ranges of servo
# motors: how long a user waits between pressing the search button and the complete answer.
#
# Usage: motor-search-bench.sh PROGRAM_FOLDER [--smoke]
#
# For each range (1,000 motors, then 500) the program folder is copied, the selection client's
# servo-range generator (sizing/selection-client/bench/servo-range.sql: the family "SMP", every
# motor passing with the controller "DQS010" and the supply "DQV120") is applied to the copy's
# technical database, and the program is started there on a free loopback port with a new user's
# settings (at most 50 search results), the selection library's call log off and the search's
# stage line on (server-message category "MOTOR_SEARCH", written through the process log).
# motor_search_road.py walks the road of a new user to the motor search with the posts the pages
# make (a belt-and-pulley axis and its motion profile; the search filter stays on its defaults,
# which are that family, its controller family "DQS" and that supply). Then the search button's post is sent 20 times,
# each from the form of the page the one before answered, and timed by curl from request to
# complete answer (at most 30 s each). Printed per range: median and maximum, the numbers of
# candidates, tested and kept drives, and the median split of a search: the library request, the
# candidate tests (with the working-point requests they make), the rest of the search (search
# data, motor list, simulated drive) and the page (the rest of the request: reading the form,
# writing the table, making and sending the page).
#
# --smoke: 500 motors only, 2 searches; for the check, which has a time budget and a sanitized
# build. Public tools only: bash, curl, sqlite3, python3. The program and the temporary folder are
# removed on every way out; a program that does not start fails the run with its log's last lines.
set -euo pipefail

usage="usage: motor-search-bench.sh PROGRAM_FOLDER [--smoke]"
source_folder=${1:?$usage}
[ $# -le 2 ] || { echo "$usage" >&2; exit 2; }
ranges=(1000 500)
searches=20
if [ $# -eq 2 ]; then
  [ "$2" = --smoke ] || { echo "$usage" >&2; exit 2; }
  ranges=(500)
  searches=2
fi
[ -d "$source_folder" ] || { echo "motor-search-bench: no program folder $source_folder" >&2; exit 1; }
source_folder=$(cd "$source_folder" && pwd)
bench=$(cd "$(dirname "$0")" && pwd)
tools=$bench/../../../tools
generator=$bench/../../selection-client/bench/servo-range.sql
# The generator makes 250 motors per option (frame sizes x lengths x windings).
motors_per_option=250
search_seconds=30

fail() {
  echo "motor-search-bench: $*" >&2
  show_log_tails "$work/program/logfile.txt" "$work/program.stderr" "$work/program.stdout"
  exit 1
}

for tool in curl sqlite3 python3; do
  command -v "$tool" >/dev/null || { echo "motor-search-bench: $tool is not installed" >&2; exit 1; }
done
for entry in mekasto libcorvane.so corvane_2003_test.db3 init.ob catalog/mekasto.db; do
  [ -e "$source_folder/$entry" ] || {
    echo "motor-search-bench: $source_folder has no $entry: build the targets mekasto and mekasto_catalogue" >&2
    exit 1
  }
done

root=$(mktemp -d "${TMPDIR:-/tmp}/mekasto-motor-search-bench.XXXXXX")
work=$root
# shellcheck source-path=SCRIPTDIR source=../../../tools/program-run.sh
source "$tools/program-run.sh"
cleanup() {
  kill_program
  rm -rf "$root"
}
trap cleanup EXIT

# prepare_program FOLDER MOTORS - the program folder copied into FOLDER with MOTORS generated
# servo motors in its technical database, and the benchmark's settings in its start-up script.
prepare_program() {
  local folder=$1 motors=$2 entry
  mkdir -p "$folder"
  for entry in mekasto libcorvane.so corvane_2003_test.db3 productcodes.ini qnunits.dtx init.ob scripts catalog \
    htdocs projects; do
    cp -R "$source_folder/$entry" "$folder/"
  done
  # The library reads a motor text without "_" as a short type to expand, while the page asks for
  # the type codes of its motor list: each generated code gets the open position the database's
  # own type codes have.
  # The shipped range's own servo motors leave the list, so that the searches run over the
  # generated motors alone, as many as the run names.
  { echo "CREATE TEMP TABLE servo_range AS SELECT $((motors / motors_per_option)) AS options;"
    echo "DELETE FROM TECHNISCHEDATEN WHERE TDID = 43 AND LFDNR = 35"
    echo "  AND TYPENSCHLUESSEL GLOB 'SMP[0-9][0-9][0-9][A-C]-[0-9][0-9][0-9][0-9]-_';"
    cat "$generator"
    echo "UPDATE TECHNISCHEDATEN SET TYPENSCHLUESSEL = TYPENSCHLUESSEL || '_'"
    echo "  WHERE TYPENSCHLUESSEL GLOB 'SMP1[0-9]0[A-E]-*';"
  } | sqlite3 "$folder/corvane_2003_test.db3" || fail "the servo range could not be generated"
  local generated
  generated=$(sqlite3 "$folder/corvane_2003_test.db3" \
    "SELECT COUNT(DISTINCT TYPENSCHLUESSEL) FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL GLOB 'SMP1[0-9]0[A-E]-*_'")
  [ "$generated" -eq "$motors" ] || fail "the technical database holds $generated generated motors, not $motors"
  cat >>"$folder/init.ob" <<'EOF'

// The motor-search benchmark: the stage line of every search into the log, no call log.
EnableServerMessage("MOTOR_SEARCH", 2);
setstring("CALL_LOG", "CATALOG.SELECTION", "false");
EOF
}

# median FILE - the median of the numbers in FILE, one a line.
median() {
  sort -g "$1" | awk '{ value[NR] = $1 } END { if (NR % 2) print value[(NR + 1) / 2]; else print (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
}

# run_range MOTORS - one program over MOTORS generated motors, the searches timed and reported.
run_range() {
  local motors=$1
  work=$root/$motors
  mkdir -p "$work"
  prepare_program "$work/program" "$motors"
  start_program "$work/program"
  local action
  action=$(python3 "$bench/motor_search_road.py" walk "http://127.0.0.1:$program_port/pantra.php" "$work/body" \
    2>"$work/road.stderr") || fail "the road to the motor search failed: $(cat "$work/road.stderr")"

  local index answer status seconds drives
  : >"$work/totals"
  for ((index = 1; index <= searches; index++)); do
    answer=$(curl -s -o "$work/answer.html" -w '%{http_code} %{time_total}' --max-time "$search_seconds" \
      -H 'Content-Type: application/x-www-form-urlencoded' --data-binary "@$work/body" "$action") ||
      fail "search $index: no complete answer within $search_seconds s"
    read -r status seconds <<<"$answer"
    [ "$status" = 200 ] || fail "search $index answered with the status $status"
    drives=$(python3 "$bench/motor_search_road.py" answer "$work/answer.html" "$work/body" 2>"$work/road.stderr") ||
      fail "search $index: $(cat "$work/road.stderr")"
    [ "$drives" -gt 0 ] || fail "search $index found no drive"
    echo "$seconds" >>"$work/totals"
  done

  # The stage lines of the timed searches: the log's last ones.
  local stages
  stages=$(grep -F "motor search: candidates " "$work/program/logfile.txt" | tail -n "$searches" || true)
  [ "$(grep -c . <<<"$stages")" -eq "$searches" ] ||
    fail "the log holds $(grep -c . <<<"$stages") stage lines for $searches searches"
  stop_program
  [ "$program_status" -eq 0 ] || fail "the program ended with the status $program_status"
  [ ! -s "$work/program/Corvane_logfile.txt" ] || fail "the selection library's call log was written"

  local field
  # Columns: candidates tested kept library tests points-count points-ms search (ms).
  sed -nE 's/.*candidates ([0-9]+), tested ([0-9]+), kept ([0-9]+); library request ([0-9.]+) ms; candidate tests ([0-9.]+) ms, working-point requests ([0-9]+) of them in ([0-9.]+) ms; search ([0-9.]+) ms.*/\1 \2 \3 \4 \5 \6 \7 \8/p' \
    <<<"$stages" >"$work/stages"
  [ "$(wc -l <"$work/stages")" -eq "$searches" ] || fail "a stage line is not as expected: $stages"
  local counts
  counts=$(awk '{ print $1, $2, $3 }' "$work/stages" | sort -u)
  [ "$(wc -l <<<"$counts")" -eq 1 ] || fail "the searches differ in their counts: $counts"
  local candidates tested kept
  read -r candidates tested kept <<<"$counts"
  [ "$kept" -eq "$drives" ] || fail "the page shows $drives drives, the search kept $kept"
  # Every generated motor passes: a new user's maximum of 50 results ends the search.
  [ "$candidates" -lt 50 ] || [ "$kept" -eq 50 ] || fail "the search kept $kept drives of $candidates, not 50"
  for field in 4 5 6 7 8; do awk -v f="$field" '{ print $f }' "$work/stages" >"$work/stage$field"; done
  paste "$work/totals" "$work/stage8" | awk '{ print $1 - $2 / 1000 }' >"$work/page"
  awk '{ print ($8 - $4 - $5) / 1000 }' "$work/stages" >"$work/rest"

  printf '%d motors, %d searches: median %.3f s, maximum %.3f s\n' "$motors" "$searches" \
    "$(median "$work/totals")" "$(sort -g "$work/totals" | tail -n 1)"
  printf '  candidates %d, tested %d, kept %d\n' "$candidates" "$tested" "$kept"
  printf '  split (medians): library request %.3f s, candidate tests %.3f s (%d working-point requests in %.3f s), rest of the search %.3f s, page %.3f s\n' \
    "$(awk '{ print $1 / 1000 }' "$work/stage4" | median /dev/stdin)" \
    "$(awk '{ print $1 / 1000 }' "$work/stage5" | median /dev/stdin)" \
    "$(median "$work/stage6")" \
    "$(awk '{ print $1 / 1000 }' "$work/stage7" | median /dev/stdin)" \
    "$(median "$work/rest")" \
    "$(median "$work/page")"
}

echo "motor-search-bench: $(nproc) cores, load average $(uptime | sed 's/.*load average: //')"
for motors in "${ranges[@]}"; do
  run_range "$motors"
done
