#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway MariaDB in a temporary
# folder, runs every test in parallel and stops the server again.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$ROOT"

./scripts/install-deps.sh
BUILD="${ZUB_BUILD_DIR:-$ROOT/build}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$(nproc)"

DBDIR="$(mktemp -d /tmp/zub-testdb.XXXXXX)"
PORT=""
for _ in $(seq 1 50); do
  candidate=$(( 20000 + RANDOM % 20000 ))
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then PORT=$candidate; break; fi
done
cleanup() {
  ZUB_CONFIG="$DBDIR/zubernacolo.ini" ./scripts/local-db.sh stop "$DBDIR/mariadb" || true
  rm -rf "$DBDIR"
}
trap cleanup EXIT
ZUB_DB_PORT="$PORT" ZUB_CONFIG="$DBDIR/zubernacolo.ini" \
  ./scripts/local-db.sh start "$DBDIR/mariadb" >/dev/null

set -a
# shellcheck disable=SC1091
. "$DBDIR/mariadb/admin.cnf"
ZUB_TEST_CONFIG="$DBDIR/zubernacolo.ini"
QT_QPA_PLATFORM=offscreen
set +a

status=0
ctest --test-dir "$BUILD" -j "$(( $(nproc) * 2 ))" --output-on-failure "$@" || status=$?
exit $status
