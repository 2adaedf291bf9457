#!/usr/bin/env bash
# Measures the program against its floors on a data set of the firm's real
# size: the dataset layer and grid against bare Qt, the production form's month
# list against its statement run bare, the first showing of every built page
# against its statements run bare with their rows in bare grids and boxes on
# the same page, the deposit run through its screen against its statements in
# the command-line client, the deposit report against a bare painter drawing
# the same texts, and start-up against a hello-world main window linked with
# the program's libraries. Prints a table of medians and ratios, checks
# that every row's program and floor gave the same answer, and shows ANALYZE of
# every month statement (rows read against rows kept).
#
#   scripts/bench.sh [--only op,op...] [--reps N] [--warmups N] [--month YYYY-MM]
#                    [--dir FOLDER] [--regenerate] [--keep-server]
#
# Operations: open, filter, sort, title-sort, locate, aggregates, edits, grid,
# apply, production-list, pages, deposit, startup, explain, fiscal, outputs,
# production (default: all). fiscal runs the fiscal analysis lists and tax
# positions over the year of the month (zubbench_fiscal); outputs launches the
# system invoices of the month's main payer again and lists a year's work
# without a deposit date (zubbench_outputs); production the listings of the
# production queries, lists and entry screens of the month (zubbench_production).
# A figure is the median of at least 7 samples (--reps, default 7), of three
# times as many for an operation under 20 ms.
#
# The data set lives in a MariaDB server of its own in FOLDER (default
# ~/.cache/zubernacolo-bench, or $ZUB_BENCH_DIR), started with
# scripts/local-db.sh on a free port and reused by later runs. It is generated
# (scripts/gen-data.sh, about a minute) on the first run, with --regenerate,
# and whenever the schema or the generator changed. The bench leaves it as it
# found it (its writes are rolled back) and fails, naming the row, when the
# program's answer differs from the floor's. The screens log in as the bench's
# own user, whose contract is the data set. The server is stopped at the end
# unless --keep-server is given.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

DIR="${ZUB_BENCH_DIR:-$HOME/.cache/zubernacolo-bench}"
MONTH="2019-03"
SEED=1
REGEN=0
KEEP=0
BENCH_ARGS=()
FISCAL_ARGS=()
FISCAL=1
OUTPUTS=1
OUTPUTS_ARGS=()
PRODUCTION_ARGS=()
PRODUCTION=1
ZUBBENCH=1
while [ $# -gt 0 ]; do
  case "$1" in
    --only)
      # fiscal, outputs and production are programs of their own; the other
      # operations are zubbench's.
      ops="$(echo ",$2," | sed 's/,fiscal,/,/g; s/,outputs,/,/g; s/,production,/,/g; s/^,//; s/,$//')"
      case ",$2," in *,fiscal,*) FISCAL=1 ;; *) FISCAL=0 ;; esac
      case ",$2," in *,outputs,*) OUTPUTS=1 ;; *) OUTPUTS=0 ;; esac
      case ",$2," in *,production,*) PRODUCTION=1 ;; *) PRODUCTION=0 ;; esac
      if [ -n "$ops" ]; then BENCH_ARGS+=("--only" "$ops"); else ZUBBENCH=0; fi
      shift 2 ;;
    --reps|--warmups) BENCH_ARGS+=("$1" "$2"); FISCAL_ARGS+=("$1" "$2"); PRODUCTION_ARGS+=("$1" "$2")
      [ "$1" = --reps ] && OUTPUTS_ARGS+=("$1" "$2"); shift 2 ;;
    --month) MONTH="$2"; shift 2 ;;
    --dir) DIR="$2"; shift 2 ;;
    --regenerate) REGEN=1; shift ;;
    --keep-server) KEEP=1; shift ;;
    -h|--help) sed -n '2,30p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

./scripts/install-deps.sh
BUILD="${ZUB_BUILD_DIR:-$ROOT/build}"
# The benchmark targets stay out of the default build, so ./test.sh and
# ./run.sh never build them even with the option on.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUB_BENCH=ON >/dev/null
TARGETS=()
[ $ZUBBENCH -eq 1 ] && TARGETS+=(zubbench zubbench_startup zubbench_hello)
[ $FISCAL -eq 1 ] && TARGETS+=(zubbench_fiscal)
[ $OUTPUTS -eq 1 ] && TARGETS+=(zubbench_outputs)
[ $PRODUCTION -eq 1 ] && TARGETS+=(zubbench_production)
cmake --build "$BUILD" -j "$(nproc)" --target "${TARGETS[@]}"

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

# The screens' rows log in on the login panel as the bench's own user, whose
# contract (a copy of the demo contract's account) names the data set. The
# user's password is made once and kept in DIR, readable by its owner only.
LOGIN_PASS_FILE="$DIR/bench-login"
if [ ! -s "$LOGIN_PASS_FILE" ]; then
  ( umask 077; head -c 256 /dev/urandom | tr -dc 'A-Za-z0-9' | head -c 8 > "$LOGIN_PASS_FILE" )
fi
LOGIN_PASS="$(cat "$LOGIN_PASS_FILE")"
mariadb --defaults-file="$CNF" <<SQL
GRANT SELECT, INSERT, UPDATE, DELETE ON zub_bench.* TO 'zubernacolo'@'127.0.0.1', 'zubernacolo'@'localhost';
INSERT INTO zelpa.zub_contrato
  (contr_emp_nome, contr_db_endpoint, contr_emp_db_nome, contr_emp_db_user, contr_emp_db_pass, contr_mult_pagador, modo)
  SELECT 'Medição', contr_db_endpoint, 'zub_bench', contr_emp_db_user, contr_emp_db_pass, contr_mult_pagador, modo
  FROM zelpa.zub_contrato WHERE contr_id = 1
  AND NOT EXISTS (SELECT 1 FROM zelpa.zub_contrato WHERE contr_emp_db_nome = 'zub_bench');
DELETE FROM zelpa.zub_user WHERE login = 'bench';
INSERT INTO zelpa.zub_user (login, nome, senha, nivel, id_zub_contr, tempo_alteracao)
  SELECT 'bench', 'Medição', '$LOGIN_PASS', 2, CAST(contr_id AS CHAR), 1000
  FROM zelpa.zub_contrato WHERE contr_emp_db_nome = 'zub_bench';
SQL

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
status=0
if [ $ZUBBENCH -eq 1 ]; then
  ZUB_BENCH_DB_PASS="$ZUB_TEST_DB_PASS" ZUB_BENCH_LOGIN_PASS="$LOGIN_PASS" "$BUILD/bench/zubbench" \
    --host 127.0.0.1 --port "$PORT" --user "$ZUB_TEST_DB_USER" --database zub_bench --month "$MONTH" \
    --client-cnf "$CNF" --probe "$BUILD/bench/zubbench_startup" --hello "$BUILD/bench/zubbench_hello" \
    --probe-config "$DIR/probe.ini" --login bench "${BENCH_ARGS[@]}" || status=$?

  # --- Deposit report ---------------------------------------------------------
  # The deposit report of a month of 1,000 professionals written to PDF, against
  # a bare painter on QPdfWriter drawing the texts the report drew, where it
  # drew them (goal: ratio <= 1.5, well under 2 s); both files read back alike.
  cmake --build "$BUILD" -j "$(nproc)" --target zubbench_report
  "$BUILD/bench/zubbench_report" 1000 || status=$?

  # --- Invoice PDFs ----------------------------------------------------------
  # The merge of 500 invoice PDFs into one file and a page scanned at 300 dpi
  # made a PDF, against bare qpdf and QPdfWriter doing the same (in memory).
  cmake --build "$BUILD" -j "$(nproc)" --target zubbench_pdfmerge
  "$BUILD/bench/zubbench_pdfmerge" 500 || status=$?
fi

# --- Fiscal lists -------------------------------------------------------------
# The six fiscal lists and the three tax positions over the year of the month,
# against their statements replayed bare (goal: ratio <= 1.5, no statement
# reading the whole invoice table).
if [ $FISCAL -eq 1 ]; then
  echo
  ZUB_BENCH_DB_PASS="$ZUB_TEST_DB_PASS" "$BUILD/bench/zubbench_fiscal" \
    --host 127.0.0.1 --port "$PORT" --user "$ZUB_TEST_DB_USER" --database zub_bench --year "${MONTH%%-*}" \
    "${FISCAL_ARGS[@]}" || status=$?
fi

# --- System invoices and work without a deposit date ---------------------------
# The month's main payer's system invoices launched again (each invoice checked,
# found and linked in a unit of its own) against their statements replayed, and
# a year's list of work without a deposit date against a bare QSqlQuery.
if [ $OUTPUTS -eq 1 ]; then
  echo
  ZUB_BENCH_DB_PASS="$ZUB_TEST_DB_PASS" "$BUILD/bench/zubbench_outputs" \
    --host 127.0.0.1 --port "$PORT" --user "$ZUB_TEST_DB_USER" --database zub_bench --month "$MONTH" \
    "${OUTPUTS_ARGS[@]}" || status=$?
fi

# --- Production listings ------------------------------------------------------
# The anesthetists' daily-rate search, the on-call month list, the production
# query, the three earnings searches and the clinical-staff lists through the
# program's dataset, against their statements run bare, with their EXPLAIN.
if [ $PRODUCTION -eq 1 ]; then
  echo
  ZUB_BENCH_DB_PASS="$ZUB_TEST_DB_PASS" "$BUILD/bench/zubbench_production" \
    --host 127.0.0.1 --port "$PORT" --user "$ZUB_TEST_DB_USER" --database zub_bench --month "$MONTH" \
    "${PRODUCTION_ARGS[@]}" || status=$?
fi
exit $status
