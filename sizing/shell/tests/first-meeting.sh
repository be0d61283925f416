#!/usr/bin/env bash
# first-meeting.sh - Mekasto as a client of a server meets it: the assembled program folder started
# in server mode (files with generated names below "projects", the saved projects listed in the
# catalogue database; the browser walk follows the file dialog of main-window mode) on a free
# loopback port without a display, its start page and static files fetched with curl, and a report
# of its temporary folder, then page events posted to "/quin": the project list, a new axis, a
# save, a new project, the saved entry opened and saved twice more, and the exit button.
#
# Usage: first-meeting.sh PROGRAM_FOLDER
# The program folder is copied first, so this run's logs, user settings and projects stay apart.
# Every wait is bounded; the program is ended on every path out of the script (program-run.sh).
set -euo pipefail

source_folder=${1:?usage: first-meeting.sh PROGRAM_FOLDER}
work=$(mktemp -d "${TMPDIR:-/tmp}/mekasto-first-meeting.XXXXXX")
tools=$(dirname "$0")/../../../tools
# shellcheck source-path=SCRIPTDIR source=../../../tools/program-run.sh
source "$tools/program-run.sh"

fail() {
  echo "first-meeting: $*" >&2
  for file in "$work/program/logfile.txt" "$work/program.stderr" "$work/program.stdout" "$work/start.html"; do
    if [ -s "$file" ]; then
      echo "--- last lines of ${file#"$work"/}" >&2
      tail -n 40 "$file" >&2
    fi
  done
  exit 1
}

cleanup() {
  kill_program
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/program"
for entry in mekasto libcorvane.so corvane_2003_test.db3 productcodes.ini qnunits.dtx init.ob scripts catalog htdocs projects; do
  cp -R "$source_folder/$entry" "$work/program/"
done
[ -d "$work/program/projects" ] || fail "the program folder has no folder projects"
[ -z "$(ls -A "$work/program/projects")" ] || fail "the folder projects is not empty"
# The copy runs in server mode; the catalogue as shipped runs in main-window mode.
sed -i 's/setstring("INTERNETSERVERINCDMODE", "CATALOG", "true");/setstring("INTERNETSERVERINCDMODE", "CATALOG", "false");/' \
  "$work/program/init.ob"
grep -qF 'setstring("INTERNETSERVERINCDMODE", "CATALOG", "false");' "$work/program/init.ob" ||
  fail "init.ob no longer sets the mode in the form this test changes"

start_program "$work/program"
port=$program_port
# The program prints the address a user opens, on the port its server listens on.
address=
for _ in $(seq 1 100); do
  address=$(grep -oE 'http://127\.0\.0\.1:[0-9]+/[^ ]*' "$work/program.stdout" 2>/dev/null | head -n 1 || true)
  [ -n "$address" ] && break
  sleep 0.1
done
[ -n "$address" ] || fail "no start address on stdout within 10 s of the server being ready"
[[ "$address" == "http://127.0.0.1:$port/"* ]] || fail "the start address $address is not on port $port"

answer=$(curl -s -o "$work/start.html" -w '%{http_code} %{content_type}' --max-time 30 "$address")
case "$answer" in
  "200 text/html"*) ;;
  *) fail "the start address answered '$answer'" ;;
esac
grep -qF "Welcome to Mekasto" "$work/start.html" || fail "the start page lacks its welcome text"
"$tools/check-served-types.sh" "http://127.0.0.1:$port" "$work/program/htdocs" ||
  fail "a static file is answered with the wrong type"
grep -qF "Active project: unnamed" "$work/start.html" || fail "the start page lacks the active project"

# The temporary folder, where the program writes the reports and pictures its pages link, is
# served under "/tmp/": a report there in UTF-8 text, and nothing beyond the folder, neither by
# ".." nor through a link in it that leads out.
temp_folder="$work/tmp/mekasto"
[ -d "$temp_folder" ] || fail "the program made no temporary folder $temp_folder"
report=$(mktemp "$temp_folder/report-XXXXXX.txt")
printf 'Geprüfte Antriebe: 4\n' >"$report"
echo "not to be served" >"$work/tmp/outside.txt"
ln -s "$work/tmp/outside.txt" "$temp_folder/link-out.txt"
answer=$(curl -s -o "$work/report.txt" -w '%{http_code} %{content_type}' --max-time 30 \
  "http://127.0.0.1:$port/tmp/$(basename "$report")")
[ "$answer" = "200 text/plain; charset=utf-8" ] || fail "the report in the temporary folder answered '$answer'"
cmp -s "$report" "$work/report.txt" || fail "the report came back as '$(cat "$work/report.txt")'"
for url in /tmp/link-out.txt /tmp/../outside.txt /tmp/%2e%2e/outside.txt; do
  answer=$(curl -s --path-as-is -o "$work/outside-answer" -w '%{http_code}' --max-time 30 "http://127.0.0.1:$port$url")
  [ "$answer" = 404 ] || fail "$url answered $answer"
  grep -qF "not to be served" "$work/outside-answer" && fail "$url served the file outside the temporary folder"
done
rm -f "$temp_folder/link-out.txt" "$report"
session=$(sed -n 's/.*name="sessionid" value="\([^"]*\)".*/\1/p' "$work/start.html" | head -n 1)
[ -n "$session" ] || fail "the start page names no session"

# A text with every byte but letters, digits and "-._~" as "%XX", so that a value such as
# "Ada Lind + Co" arrives byte for byte, its "+" as "%2B" and its blanks as "%20".
encode() {
  local LC_ALL=C
  local text=$1 out= character index
  for ((index = 0; index < ${#text}; index++)); do
    character=${text:index:1}
    case "$character" in
      [a-zA-Z0-9._~-]) out+=$character ;;
      *) printf -v character '%%%02X' "'$character"; out+=$character ;;
    esac
  done
  printf '%s' "$out"
}

# Posts a page event with further form values ("name=value", the value encoded); the answer names
# the page file written.
post() {
  local state=$1 event=$2
  shift 2
  local arguments=(--data "sessionid=$(encode "$session")" --data "stateid=$(encode "$state")"
                   --data "QNSUBMITEVENT=$(encode "$event")")
  for value in "$@"; do arguments+=(--data "${value%%=*}=$(encode "${value#*=}")"); done
  local page
  page=$(curl -s --max-time 30 "${arguments[@]}" "http://127.0.0.1:$port/quin") || fail "$event: no answer"
  [ -f "$page" ] || fail "$event: the answer '$page' is no page file"
  cat "$page"
}

page=$(post 1 IDC_PROJEKTORGANISATION)
grep -qF "Project organisation" <<<"$page" || fail "the project list did not open: $page"
page=$(post 2 IDC_ANTRIEB_NEU_BUTTON)
page=$(post 2 IDC_SAVE_UNFINISHED_BUTTON "*.USER.ADDRESS.COMPANY=Ada&Co" \
  "*.USER.ADDRESS.NAME=Ada Lind + Co" "*.SALES.ADDRESS.CITY=Basel")
files=("$work"/program/projects/*)
[ "${#files[@]}" -eq 1 ] && [ -f "${files[0]}" ] || fail "the save left no single file in projects"
file=${files[0]}
name=$(basename "$file")
[[ "$name" =~ ^project__[0-9]{8}\.zav$ ]] || fail "the project file is named '$name'"
rows=$(sqlite3 "$work/program/catalog/mekasto.db" "SELECT DATEINAME FROM PROJEKTE")
[ "$rows" = "projects/$name" ] || fail "PROJEKTE holds '$rows'"
grep -qF "Active project: ${name%.zav}" <<<"$page" || fail "the saved project is not the active one: $page"

page=$(post 2 IDC_NEU_BUTTON)
grep -qF "Active project: unnamed" <<<"$page" || fail "no new project: $page"
page=$(post 2 IDC_OEFFNEN_BUTTON "*.PROJECT.SETTINGS.SEL_PROJEKT=0")
grep -qF "Active project: ${name%.zav}" <<<"$page" || fail "the saved entry did not open: $page"
grep -qF "The project cannot be opened" <<<"$page" && fail "the open failed: $page"

page=$(post 2 IDC_SPEICHERN_BUTTON)
cp "$file" "$work/first-save.zav"
page=$(post 2 IDC_SPEICHERN_BUTTON)
cmp -s "$file" "$work/first-save.zav" || fail "two saves of the unchanged project differ"
grep -qF "Ada&amp;Co" "$file" || fail "the user address did not come back"
grep -qF "Ada Lind + Co" "$file" || fail "the user name did not come back"
grep -qF "Basel" "$file" || fail "the sales address did not come back"
grep -A1 -F 'name="DRIVE_COUNT"' "$file" | grep -qF '>1<' || fail "the axis did not come back"
[ "$(ls "$work/program/projects" | wc -l)" -eq 1 ] || fail "the saves of the opened project made new files"

# The start address requested anew, without the page's ids, returns to the session its cookie
# names and its open project; a cookie holding more than a session id is not used.
back=$(curl -s --max-time 30 -H "Cookie: mekasto_session=$session" "http://127.0.0.1:$port/pantra.php")
grep -qF "url=/pantra.php?sessionid=$session\"" <<<"$back" || fail "the cookie did not lead back: $back"
back=$(curl -s --max-time 30 "http://127.0.0.1:$port/pantra.php?sessionid=$session")
grep -qF "Active project: ${name%.zav}" <<<"$back" || fail "the session came back without its project: $back"
back=$(curl -s --max-time 30 -H "Cookie: mekasto_session=$session\"><b>" "http://127.0.0.1:$port/pantra.php")
grep -qF "Welcome to Mekasto" <<<"$back" || fail "a foreign cookie did not lead to a new session: $back"
grep -qF "value=\"$session\"" <<<"$back" && fail "a cookie holding more than an id named the session"

curl -s --max-time 30 --data-urlencode "sessionid=$session" --data-urlencode "stateid=2" \
  --data-urlencode "QNSUBMITEVENT=IDC_EXIT_BUTTON" "http://127.0.0.1:$port/quin" >/dev/null || true
wait_for_program_end "the exit button did not end the program"
[ "$program_status" -eq 0 ] || fail "the program ended with status $program_status"
echo "first-meeting: passed"
