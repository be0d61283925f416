#!/usr/bin/env bash
# install-deps.sh - installs every Debian package the build, the tests and the programs need.
# Idempotent: asks apt only when a package is missing. The only place that lists packages.
set -euo pipefail

packages=(
  # toolchain and build
  build-essential g++ cmake make pkg-config
  # fuzz build: clang with libFuzzer and its sanitizer runtimes
  clang libclang-rt-14-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # libraries the code uses
  zlib1g-dev libsqlite3-dev libexpat1-dev libssl-dev libpcre2-dev
  # locale definitions, so tests can build a user number locale with localedef
  locales
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages: ${missing[*]}; run as root to install them" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
