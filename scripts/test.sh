#!/usr/bin/env bash
# Installs what is missing, builds the program, its tests, benchmarks and fuzz targets
# once, with clang, AddressSanitizer and UndefinedBehaviorSanitizer and warnings as
# errors (scripts/sanitize.sh, build-san/), runs clang-tidy over the sources, runs every
# test on SQLite and again on a PostgreSQL server on loopback through unixODBC and
# psqlODBC, runs every benchmark once on a tiny data set (a crash fails it), and fuzzes
# the readers of outside data.
# Safe to run again: the cluster is created or started only when needed and the
# test database is made afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
echo "== layout and source lists"
# The C++ sources are laid out as .clang-format says (scripts/format.sh lays them out).
scripts/format.sh --check
# Every source file of src/ is named in the CMake list of its library, and its includes
# stay within the library's links and the shell's room order (the self-test plants a
# wrong-way include of each kind and fails unless the check finds it).
python3 scripts/sources.py --self-test
python3 scripts/sources.py --check
echo "== build with AddressSanitizer and UndefinedBehaviorSanitizer"
# Warnings are errors here: a change that warns does not land.
HRMS_WERROR=ON scripts/sanitize.sh --build
BUILD_DIR=${SAN_BUILD_DIR:-build-san}
failed=0

echo "== clang-tidy over the sources"
# On the compile commands of the build above (.clang-tidy holds the checks).
scripts/tidy.sh "$BUILD_DIR" || failed=1

echo "== tests on SQLite"
(unset HRMS_TEST_ODBC; scripts/sanitize.sh --run) || failed=1

echo "== layout tests with each font a desktop may draw Arial with"
# The windows place their captions by the measured heights of the font that stands in
# for Arial; their layout tests run again with Liberation Sans (LibreOffice), Nimbus
# Sans (ghostscript, CUPS) and DejaVu Sans (a fresh machine), whatever this machine has.
for font in liberation:"Liberation Sans" nimbus:"Nimbus Sans" dejavu:"DejaVu Sans"; do
  conf=$PWD/tests/fonts/arial-${font%%:*}.conf
  drawn=$(FONTCONFIG_FILE=$conf fc-match -f '%{family[0]}' Arial)
  if [[ $drawn != "${font#*:}" ]]; then
    echo "Arial is drawn with $drawn, not ${font#*:} ($conf)"
    failed=1
    continue
  fi
  (unset HRMS_TEST_ODBC; FONTCONFIG_FILE=$conf scripts/sanitize.sh --run -L layout) || failed=1
done

echo "== PostgreSQL on loopback"
as_postgres() {
  if [[ $(id -u) -eq 0 ]]; then (cd / && runuser -u postgres -- "$@"); else (cd / && sudo -u postgres "$@"); fi
}
as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}
PGVER=$(ls /usr/lib/postgresql | sort -n | tail -1)
CLUSTER=main
cluster_status() { pg_lsclusters -h 2>/dev/null | awk -v v="$PGVER" -v c="$CLUSTER" '$1==v && $2==c {print $4}'; }
create_cluster() {
  # C.UTF-8: binary text order, as the shop-floor server sorts.
  as_root pg_createcluster --locale C.UTF-8 --encoding UTF8 "$PGVER" "$CLUSTER" >/dev/null
}
[[ -n "$(cluster_status)" ]] || create_cluster
if [[ "$(cluster_status)" != online* ]]; then
  if ! as_root pg_ctlcluster "$PGVER" "$CLUSTER" start; then
    # A cluster whose files are gone or broken: make it anew.
    as_root pg_dropcluster --stop "$PGVER" "$CLUSTER" || true
    create_cluster
    as_root pg_ctlcluster "$PGVER" "$CLUSTER" start
  fi
fi
PGPORT=$(pg_lsclusters -h | awk -v v="$PGVER" -v c="$CLUSTER" '$1==v && $2==c {print $3}')
for _ in $(seq 1 30); do
  pg_isready -q -h 127.0.0.1 -p "$PGPORT" && break
  sleep 1
done
PGPASS_TEST=${HRMS_PG_PASSWORD:-hrms_test_pw}
as_postgres psql -q -p "$PGPORT" -v ON_ERROR_STOP=1 -v pw="$PGPASS_TEST" <<'SQL'
SET client_min_messages = warning;
-- A throw-away test server: no waiting for the disk.
ALTER SYSTEM SET fsync = off;
ALTER SYSTEM SET synchronous_commit = off;
ALTER SYSTEM SET full_page_writes = off;
SELECT pg_reload_conf() \gset
SELECT format('CREATE ROLE hrms LOGIN PASSWORD %L', :'pw')
 WHERE NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'hrms') \gexec
SELECT format('ALTER ROLE hrms PASSWORD %L', :'pw') \gexec
-- Each test copies a database made once per test program (tests/support/TestDb).
ALTER ROLE hrms CREATEDB;
SELECT format('DROP DATABASE %I WITH (FORCE)', datname) FROM pg_database WHERE datname LIKE 'hrms\_t\_%' \gexec
DROP DATABASE IF EXISTS hrms_test WITH (FORCE);
CREATE DATABASE hrms_test OWNER hrms TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8';
\c hrms_test
CREATE EXTENSION citext SCHEMA public;
SQL
# The driver name the tests use, registered once.
if ! odbcinst -q -d 2>/dev/null | grep -qx '\[PostgreSQL Unicode\]'; then
  as_root odbcinst -i -d -f /usr/share/psqlodbc/odbcinst.ini.template >/dev/null
fi

echo "== tests on PostgreSQL"
# Those that use no database ran above.
export HRMS_TEST_ODBC="Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=$PGPORT;Database=hrms_test;Uid=hrms;Pwd=$PGPASS_TEST;"
scripts/sanitize.sh --run -LE 'sqlite-only|no-database' || failed=1

echo "== race tests on PostgreSQL without the keys of db/keys"
# A factory database before its keys script is run: the saves' own locks alone keep two
# workstations from writing one row twice (ctest label "races", tests/CMakeLists.txt).
HRMS_TEST_NO_KEYS=1 scripts/sanitize.sh --run -L races || failed=1

echo "== every benchmark once, tiny (a run, not a timing)"
# The ODBC one on the server above, in a database of its own that it drops.
PGHOST=127.0.0.1 PGPORT=$PGPORT PGUSER=hrms PGPASSWORD=$PGPASS_TEST scripts/bench_tiny.sh "$BUILD_DIR" || failed=1

echo "== fuzzing the readers of outside data (${HRMS_FUZZ_SECONDS:-60} s a target)"
# The fuzz targets come from the build above.
FUZZ_RUNS=${FUZZ_RUNS:-5000} bash scripts/fuzz.sh "${HRMS_FUZZ_SECONDS:-60}" || failed=1

if ((failed)); then
  echo "== some tests failed"
  exit 1
fi
echo "== all tests passed"
