#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once on SQLite, once more
# on a PostgreSQL server on loopback through unixODBC and psqlODBC.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
export QT_QPA_PLATFORM=offscreen
JOBS=$(nproc)

echo "== tests on SQLite"
(cd "$BUILD_DIR" && ctest --output-on-failure -j "$JOBS")

echo "== tests on PostgreSQL"
SUDO=""
[[ $(id -u) -ne 0 ]] && SUDO="sudo"
PGVER=$(ls /usr/lib/postgresql | sort -n | tail -1)
if ! pg_lsclusters -h | grep -q online; then
  pg_lsclusters -h | grep -q "^$PGVER main" || $SUDO pg_createcluster "$PGVER" main
  $SUDO pg_ctlcluster "$PGVER" main start
fi
PGPASS_TEST=${HRMS_PG_PASSWORD:-hrms_test_pw}
$SUDO -u postgres psql -q -v ON_ERROR_STOP=1 <<SQL
DO \$\$ BEGIN
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'hrms') THEN
    CREATE ROLE hrms LOGIN PASSWORD '$PGPASS_TEST';
  ELSE
    ALTER ROLE hrms PASSWORD '$PGPASS_TEST';
  END IF;
END \$\$;
SQL
if ! $SUDO -u postgres psql -tAc "SELECT 1 FROM pg_database WHERE datname='hrms_test'" | grep -q 1; then
  $SUDO -u postgres createdb -O hrms hrms_test
fi
$SUDO -u postgres psql -q -d hrms_test -c "CREATE EXTENSION IF NOT EXISTS citext SCHEMA public"
export HRMS_TEST_ODBC="Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=5432;Database=hrms_test;Uid=hrms;Pwd=$PGPASS_TEST;"
(cd "$BUILD_DIR" && ctest --output-on-failure -j "$JOBS" -LE sqlite-only)
echo "== all tests passed"
