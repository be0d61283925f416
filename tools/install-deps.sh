#!/usr/bin/env bash
# install-deps.sh - installs every Debian package the build, the tests and the programs need.
# Idempotent: asks apt only when a package is missing. The only place that lists packages.
set -euo pipefail

packages=(
  # toolchain and build
  build-essential g++ cmake make pkg-config
  # the build of ./check: Ninja schedules it and logs each step's time, lld links it
  ninja-build lld
  # fuzz build: clang with libFuzzer and its sanitizer runtimes; the format stage of ./check
  clang libclang-rt-14-dev clang-format
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # the HTTP server benchmark: the load generator and the web server it is compared with
  wrk nginx-light
  # the demo catalogue: its database is made with the sqlite3 tool; its end-to-end test fetches
  # the first page with curl and with a headless browser
  sqlite3 curl chromium
  # the browser walk of the sizing pages: Selenium for Debian's python3, driving headless Chromium
  # through chromedriver
  python3-selenium chromium-driver
  # the updater's transfer tests: python3 -m http.server and a small server on http.server and ssl
  python3
  # the project tests check the XML export with xmllint
  libxml2-utils
  # the report tests read the printed PDF files back: pdftotext for their texts, pdftoppm for
  # their pages as pictures
  poppler-utils
  # libraries the code uses
  zlib1g-dev libsqlite3-dev libexpat1-dev libssl-dev libpcre2-dev
  # the HTTP(S) client of the update check
  libcurl4-openssl-dev
  # the updater's archives (7z and xz, read) and the firmware tool's IBC containers (ZIP, read
  # and written), with libarchive
  libarchive-dev
  # pictures (load, convert, save) and off-screen drawing of charts and report pages, with its fonts
  libfreeimage-dev libcairo2-dev libfontconfig-dev fonts-dejavu-core
  # ODBC: the driver manager with its tool odbcinst, and the SQLite driver the ODBC tests use
  unixodbc unixodbc-dev libsqliteodbc
  # locale definitions and locale-gen: the German locale of the decimal-comma tests
  locales
  # useradd, for the unprivileged user of the permission tests
  passwd
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: missing packages: ${missing[*]}; run as root to install them" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The ODBC tests connect with DRIVER={SQLite3}. The driver package normally registers that name;
# register it here only when the driver manager does not know it.
if ! odbcinst -q -d -n SQLite3 >/dev/null 2>&1; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: ODBC driver SQLite3 is not registered; run as root to register it" >&2
    exit 1
  fi
  driver="$(dpkg -L libsqliteodbc | grep '/libsqlite3odbc\.so$' | head -n 1)"
  if [ -z "$driver" ]; then
    echo "install-deps: libsqliteodbc has no libsqlite3odbc.so" >&2
    exit 1
  fi
  template="$(mktemp)"
  trap 'rm -f "$template"' EXIT
  printf '[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=%s\nSetup=%s\n' "$driver" "$driver" >"$template"
  odbcinst -i -d -f "$template"
fi

# The tests of the decimal comma read numbers under de_DE.UTF-8; generate it when it is missing.
if ! locale -a 2>/dev/null | grep -qiE '^de_DE\.utf-?8$'; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: locale de_DE.UTF-8 is missing; run as root to generate it" >&2
    exit 1
  fi
  if grep -qE '^[#[:space:]]*de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    sed -i -E 's/^[#[:space:]]*(de_DE\.UTF-8 UTF-8)/\1/' /etc/locale.gen
  else
    echo 'de_DE.UTF-8 UTF-8' >>/etc/locale.gen
  fi
  locale-gen
fi

# Permission tests that root would pass by privilege run under this user when the tests run
# as root (CI does); it has no home, no shell and no password.
test_user=mekasto-test
if ! getent passwd "$test_user" >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$test_user"
  fi
fi
