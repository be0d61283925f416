#!/usr/bin/env bash
# corvane-exports.sh LIBRARY - fails unless the library's dynamic symbol table defines exactly
# the entry points of an in-process server and the process join, nothing of its C++ inside.
set -euo pipefail
expected="DllCanUnloadNow
DllGetClassObject
DllRegisterServer
DllUnregisterServer
MekastoAutomationJoinProcess"
# Defined symbols only; the version node the script names is no symbol a caller binds to.
exported=$(nm -D --defined-only "$1" | awk '$2 != "A" {print $3}' | sed 's/@.*//' | sort -u)
if [ "$exported" != "$expected" ]; then
  echo "corvane-exports: $1 exports $(printf '%s\n' "$exported" | wc -l) symbols, not the entry points alone:" >&2
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$exported") >&2 || true
  exit 1
fi
echo "corvane-exports: $1 exports only its $(printf '%s\n' "$expected" | wc -l) entry points"
