#!/usr/bin/env bash
# Measures the program's dataset layer, grid and start-up against bare Qt, and
# a few month statements against the server alone, on a data set of the firm's
# real size; prints a table of medians and ratios and the EXPLAIN of every month
# listing of the data module.
#
#   scripts/bench.sh [--only op,op...] [--reps N] [--warmups N] [--month YYYY-MM]
#                    [--dir FOLDER] [--regenerate] [--keep-server]
#
# Operations: open, filter, sort, locate, aggregates, edits, apply, grid,
# memory, month-select, places, startup, explain (default: all).
#
# The data set lives in a MariaDB server of its own in FOLDER (default
# ~/.cache/zubernacolo-bench, or $ZUB_BENCH_DIR), started with
# scripts/local-db.sh on a free port and reused by later runs. It is generated
# (scripts/gen-data.sh, about a minute) on the first run, with --regenerate,
# and whenever the schema or the generator changed. The server is stopped at
# the end unless --keep-server is given.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

DIR="${ZUB_BENCH_DIR:-$HOME/.cache/zubernacolo-bench}"
MONTH="2019-03"
SEED=1
REGEN=0
KEEP=0
BENCH_ARGS=()
while [ $# -gt 0 ]; do
  case "$1" in
    --only|--reps|--warmups) BENCH_ARGS+=("$1" "$2"); shift 2 ;;
    --month) MONTH="$2"; shift 2 ;;
    --dir) DIR="$2"; shift 2 ;;
    --regenerate) REGEN=1; shift ;;
    --keep-server) KEEP=1; shift ;;
    -h|--help) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

./scripts/install-deps.sh
BUILD="${ZUB_BUILD_DIR:-$ROOT/build}"
# The benchmark targets stay out of the default build, so ./test.sh and
# ./run.sh never build them even with the option on.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUB_BENCH=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target zubbench zubbench_startup zubbench_hello zubbench_production

mkdir -p "$DIR"
DIR="$(cd "$DIR" && pwd)"
SERVER="$DIR/mariadb"
if [ ! -f "$SERVER/port" ]; then
  PORT=""
  for _ in $(seq 1 50); do
    candidate=$(( 20000 + RANDOM % 20000 ))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then PORT=$candidate; break; fi
  done
  [ -n "$PORT" ] || { echo "no free port found" >&2; exit 1; }
else
  PORT="$(cat "$SERVER/port")"
fi
ZUB_DB_PORT="$PORT" ZUB_CONFIG="$DIR/zubernacolo.ini" ./scripts/local-db.sh start "$SERVER" >/dev/null
if [ $KEEP -eq 0 ]; then
  trap 'ZUB_DB_PORT="$PORT" ZUB_CONFIG="$DIR/zubernacolo.ini" ./scripts/local-db.sh stop "$SERVER"' EXIT
fi

# shellcheck disable=SC1091
. "$SERVER/admin.cnf"
CNF="$DIR/client.cnf"
(
  umask 077
  printf '[client]\nuser=%s\npassword=%s\nsocket=%s\n' \
    "$ZUB_TEST_DB_USER" "$ZUB_TEST_DB_PASS" "$ZUB_TEST_DB_SOCKET" > "$CNF"
)

# The data set is made again when the schema, the generator or the seed changed.
STAMP="$(cat db/client.sql scripts/gen_data.py scripts/gen-data.sh | sha256sum | cut -c1-16)-seed$SEED"
have="$(mariadb --defaults-file="$CNF" -N -e "SELECT COUNT(*) FROM information_schema.TABLES
  WHERE TABLE_SCHEMA='zub_bench' AND TABLE_NAME='zubernacolo'")"
if [ $REGEN -eq 1 ] || [ "$have" != "1" ] || [ "$(cat "$DIR/dataset.stamp" 2>/dev/null)" != "$STAMP" ]; then
  rm -f "$DIR/dataset.stamp"
  echo "generating the data set (database zub_bench in $SERVER)..."
  ./scripts/gen-data.sh --defaults-file "$CNF" --database zub_bench --replace --seed "$SEED"
  echo "$STAMP" > "$DIR/dataset.stamp"
fi

# The probe starts the program with these settings: the bench server's login
# database, a work folder inside DIR and no web address.
sed -e "s|^WorkFolder=.*|WorkFolder=$DIR/work|" -e 's|^Address=.*|Address=|' \
  "$DIR/zubernacolo.ini" > "$DIR/probe.ini"
chmod 600 "$DIR/probe.ini"

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$DIR/runtime"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi
ZUB_BENCH_DB_PASS="$ZUB_TEST_DB_PASS" "$BUILD/bench/zubbench" \
  --host 127.0.0.1 --port "$PORT" --user "$ZUB_TEST_DB_USER" --database zub_bench --month "$MONTH" \
  --client-cnf "$CNF" --probe "$BUILD/bench/zubbench_startup" --hello "$BUILD/bench/zubbench_hello" \
  --probe-config "$DIR/probe.ini" "${BENCH_ARGS[@]}"

# The production screens' listings against the bare statements.
echo
ZUB_BENCH_DB_PASS="$ZUB_TEST_DB_PASS" "$BUILD/bench/zubbench_production" \
  --host 127.0.0.1 --port "$PORT" --user "$ZUB_TEST_DB_USER" --database zub_bench --month "$MONTH"
