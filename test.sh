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

# The server's files and the tests' temporary files go to memory when there is
# room: nothing there needs to outlive the run, and the tests make and drop
# databases all the time.
BASE="${TMPDIR:-/tmp}"
if [ -d /dev/shm ] && [ -w /dev/shm ] &&
   [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -ge $(( 2 * 1024 * 1024 )) ]; then
  BASE=/dev/shm
fi
DBDIR="$(mktemp -d "$BASE/zub-testdb.XXXXXX")"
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
ZUB_DB_TEST_SERVER=1 ZUB_DB_PORT="$PORT" ZUB_CONFIG="$DBDIR/zubernacolo.ini" \
  ./scripts/local-db.sh start "$DBDIR/mariadb" >/dev/null

set -a
# shellcheck disable=SC1091
. "$DBDIR/mariadb/admin.cnf"
ZUB_TEST_CONFIG="$DBDIR/zubernacolo.ini"
QT_QPA_PLATFORM=offscreen
set +a
mkdir -p "$DBDIR/tmp"
export TMPDIR="$DBDIR/tmp"
# Qt keeps its runtime files in a folder of the user's own; a session that
# names none (a root shell, a container) gets a private one for the run.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$DBDIR/runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 0700 "$XDG_RUNTIME_DIR"
fi

status=0
ctest --test-dir "$BUILD" -j "$(( $(nproc) * 2 ))" --output-on-failure "$@" || status=$?
exit $status
