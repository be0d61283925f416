#!/usr/bin/env bash
# check-served-types.sh URL FOLDER - fetches every file of a served document root and checks the
# "Content-Type" it is answered with against the registered media type of its extension.
#
# URL is the server's address ("http://127.0.0.1:8080"), FOLDER the document root it serves. The
# server answers an extension its catalogue does not map as "text/plain", which a browser shows as
# text, so every kind of file a catalogue serves needs its "MIMETYPE.<EXT>" entry in init.ob. A
# file whose extension is not in the table below fails too: its type belongs here first, then in
# the catalogue. Only the media type counts; parameters such as "charset" may follow it.
set -euo pipefail

url=${1:?usage: check-served-types.sh URL FOLDER}
folder=${2:?usage: check-served-types.sh URL FOLDER}

declare -A expected=(
  [html]=text/html [htm]=text/html [css]=text/css [js]=text/javascript [png]=image/png
  [gif]=image/gif [jpg]=image/jpeg [jpeg]=image/jpeg [svg]=image/svg+xml
  [ico]=image/vnd.microsoft.icon [txt]=text/plain [pdf]=application/pdf [json]=application/json
  [xml]=application/xml
)

# A path with every byte but letters, digits, "/" and "-._~" as "%XX".
encode_path() {
  local LC_ALL=C
  local text=$1 out= character index
  for ((index = 0; index < ${#text}; index++)); do
    character=${text:index:1}
    case "$character" in
      [a-zA-Z0-9/._~-]) out+=$character ;;
      *) printf -v character '%%%02X' "'$character"; out+=$character ;;
    esac
  done
  printf '%s' "$out"
}

failures=0
checked=0
while IFS= read -r -d '' file; do
  relative=${file#"$folder"/}
  name=${relative##*/}
  extension=
  [[ "$name" == *.* ]] && extension=${name##*.}
  extension=${extension,,}
  want=${expected[$extension]:-}
  if [ -z "$want" ]; then
    echo "check-served-types: /$relative: no registered type for '.$extension' in this script" >&2
    failures=$((failures + 1))
    continue
  fi
  answer=$(curl -s --max-time 30 -o /dev/null -w '%{http_code} %{content_type}' "$url/$(encode_path "$relative")") ||
    answer="no answer"
  status=${answer%% *}
  type=${answer#* }
  type=${type%%;*}
  type=${type,,}
  if [ "$status" != 200 ] || [ "$type" != "$want" ]; then
    echo "check-served-types: /$relative answered '$answer', expected 200 with $want" >&2
    failures=$((failures + 1))
  fi
  checked=$((checked + 1))
done < <(find "$folder" -type f -print0)

[ "$failures" -eq 0 ] || exit 1
[ "$checked" -gt 0 ] || { echo "check-served-types: $folder holds no file" >&2; exit 1; }
echo "check-served-types: $checked files of $folder answered with their types"
