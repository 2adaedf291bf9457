#!/usr/bin/env bash
# Measures the program against its floors on a data set of the firm's real
# size: the dataset layer and grid against bare Qt, the production form's month
# list against its statement run bare, the production screens' searches from
# the click to the painted grid against their statements in a bare view, the
# first showing of every built page against its statements run bare with their
# rows in bare grids and boxes on the same page, the deposit run through its
# screen against its statements in the command-line client, the deposit report
# against a bare painter drawing the same texts, the fiscal lists, the first
# launch of a month's system invoices and the work without a deposit date
# against their statements replayed bare, and start-up against a hello-world
# main window linked with the program's libraries. Each floor is the least
# work that gives the program's answer. Prints a table of medians and ratios,
# checks that every row's program and floor gave the same answer (rows, order,
# texts, rows written) and, where the floor replays the program's statements,
# that their answer is the bench's own count of the rows asked for.
#
# Every row that replays a click's statements (the searches, the first
# showings, the deposit run, the fiscal lists, the system invoices, the work
# without a deposit date) states how many statements the click may send, from
# what its screen asks for: a fixed number whatever the rows it reads (one for
# each list a page shows), and for the system invoices, each launched in a unit
# of its own, so many for each invoice. The click is counted on its period and
# again on a smaller period or data set (for the pages, the demo contract's,
# logged in as the bench's user of that contract): one that sends more than its
# number, or whose number follows the rows it reads, is named with its screen
# and the statement it repeats.
#
# Every statement a row ran is judged, whenever that row runs, by what the
# server reads for it (ANALYZE). A screen's row says what it asked for (the
# period it set, the professional, company or invoice it chose) and its
# statements are judged by that, whatever their text says: one that reads
# outside that period, or reads more than max(10 x its rows, 1,000) rows for
# that one, is named with its screen and its plan.
#
#   scripts/bench.sh [--only op,op...] [--reps N] [--warmups N] [--month YYYY-MM]
#                    [--dir FOLDER] [--regenerate] [--keep-server] [--self-check]
#
# Operations: open, filter, sort, title-sort, locate, aggregates, edits, grid,
# apply, production-list, production, pages, deposit, startup, statements,
# fiscal, outputs (default: all). fiscal runs the fiscal analysis lists and tax
# positions over the year of the month (zubbench_fiscal); outputs the first
# launch of the month's system invoices and a year's work without a deposit
# date (zubbench_outputs); statements the statement check of the deposit run
# in all its forms and of the stored statements (zubbench), besides that of
# the statements the rows run sent.
# Program and floor take their samples in pairs, one repetition of one side
# and then one of the other until each has taken 50 ms, alternating which
# goes first; a ratio is the median of the pairs' ratios, over at least 7
# pairs (--reps, default 7), three times as many for an operation under 20 ms
# and five times for one under 5 ms, and more while they could change its
# verdict. A row over its goal is measured once more, anew, before it counts
# as over; its failure gives both figures.
#
# The bench fails (status 1), after printing its tables, when a row's answers
# differ, a row's ratio is over its goal, a click sends more statements than
# its screen asks for or a number of them that follows the rows it reads, a
# statement reads over its limit or the data set changed. --self-check runs every row once with its program side
# deliberately wrong (a row dropped, a write skipped), measures the aggregates
# row whole with its program's work done three times over, makes the earnings
# search of one professional send one more statement for every row it lists,
# plants two faults in statements the searches and two in statements the
# fiscal lists sent (the key of the one it is about inside a function; the
# start of its period a year earlier), and passes only when every row's answer
# check then fails, the slowed row's ratio is over its goal, the count of
# statements names the planted one with its screen, the statement check names
# the planted faults with their screens, and the bench's own count tells the
# wider month.
#
# The data set lives in a MariaDB server of its own in FOLDER (default
# ~/.cache/zubernacolo-bench, or $ZUB_BENCH_DIR), started with
# scripts/local-db.sh on a free port (or $ZUB_DB_PORT) and reused by later
# runs. It is generated (scripts/gen-data.sh, about a minute) on the first run,
# with --regenerate, and whenever the schema or the generator changed. The
# bench leaves it as it found it: a fingerprint of every table of the data set
# and of the login database (its rows and their checksum) is taken before and
# after the whole run (the demo contract's database too, which the pages are
# counted on), and a difference fails the bench. Writes are rolled
# back; the steps that must commit work on a payer of their own, made and
# removed by the bench, and the access-log rows of the bench's logins are
# removed at the end. The screens log in as the bench's own user, whose
# contract is the data set (and, to count the pages' statements again, as its
# user of the demo contract). The server is stopped at the end unless
# --keep-server is given.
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
OUTPUTS_ARGS=()
FISCAL=1
OUTPUTS=1
ZUBBENCH=1
SELF_CHECK=0
while [ $# -gt 0 ]; do
  case "$1" in
    --only)
      # fiscal and outputs are programs of their own; the other operations
      # are zubbench's.
      ops="$(echo ",$2," | sed 's/,fiscal,/,/g; s/,outputs,/,/g; s/^,//; s/,$//')"
      case ",$2," in *,fiscal,*) FISCAL=1 ;; *) FISCAL=0 ;; esac
      case ",$2," in *,outputs,*) OUTPUTS=1 ;; *) OUTPUTS=0 ;; esac
      if [ -n "$ops" ]; then BENCH_ARGS+=("--only" "$ops"); else ZUBBENCH=0; fi
      shift 2 ;;
    --reps|--warmups) BENCH_ARGS+=("$1" "$2"); FISCAL_ARGS+=("$1" "$2")
      [ "$1" = --reps ] && OUTPUTS_ARGS+=("$1" "$2"); shift 2 ;;
    --month) MONTH="$2"; shift 2 ;;
    --dir) DIR="$2"; shift 2 ;;
    --regenerate) REGEN=1; shift ;;
    --keep-server) KEEP=1; shift ;;
    --self-check) SELF_CHECK=1; shift ;;
    -h|--help) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; exit 0 ;;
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
[ $ZUBBENCH -eq 1 ] && TARGETS+=(zubbench_report zubbench_pdfmerge)
cmake --build "$BUILD" -j "$(nproc)" --target "${TARGETS[@]}"

mkdir -p "$DIR"
DIR="$(cd "$DIR" && pwd)"
SERVER="$DIR/mariadb"
if [ -n "${ZUB_DB_PORT:-}" ]; then
  PORT="$ZUB_DB_PORT"
elif [ ! -f "$SERVER/port" ]; then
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
# contract (a copy of the demo contract's account) names the data set, and
# the pages' showings are counted again as its user of the demo contract,
# whose data set is small. The users' password is made once and kept in DIR,
# readable by its owner only.
LOGIN_PASS_FILE="$DIR/bench-login"
if [ ! -s "$LOGIN_PASS_FILE" ]; then
  ( umask 077; head -c 256 /dev/urandom | tr -dc 'A-Za-z0-9' | head -c 8 > "$LOGIN_PASS_FILE" )
fi
LOGIN_PASS="$(cat "$LOGIN_PASS_FILE")"
# The same users on every run: made once, their password and contract kept up
# to date, so that the login database's fingerprint stays the same from run to
# run.
mariadb --defaults-file="$CNF" <<SQL
GRANT SELECT, INSERT, UPDATE, DELETE ON zub_bench.* TO 'zubernacolo'@'127.0.0.1', 'zubernacolo'@'localhost';
INSERT INTO zelpa.zub_contrato
  (contr_emp_nome, contr_db_endpoint, contr_emp_db_nome, contr_emp_db_user, contr_emp_db_pass, contr_mult_pagador, modo)
  SELECT 'Medição', contr_db_endpoint, 'zub_bench', contr_emp_db_user, contr_emp_db_pass, contr_mult_pagador, modo
  FROM zelpa.zub_contrato WHERE contr_id = 1
  AND NOT EXISTS (SELECT 1 FROM zelpa.zub_contrato WHERE contr_emp_db_nome = 'zub_bench');
INSERT INTO zelpa.zub_user (login, nome, senha, nivel, id_zub_contr, tempo_alteracao)
  SELECT 'bench', 'Medição', '$LOGIN_PASS', 2, CAST(contr_id AS CHAR), 1000
  FROM zelpa.zub_contrato WHERE contr_emp_db_nome = 'zub_bench'
  AND NOT EXISTS (SELECT 1 FROM zelpa.zub_user WHERE login = 'bench');
UPDATE zelpa.zub_user u JOIN zelpa.zub_contrato c ON c.contr_emp_db_nome = 'zub_bench'
  SET u.nome = 'Medição', u.senha = '$LOGIN_PASS', u.nivel = 2, u.id_zub_contr = CAST(c.contr_id AS CHAR),
      u.tempo_alteracao = 1000
  WHERE u.login = 'bench';
INSERT INTO zelpa.zub_user (login, nome, senha, nivel, id_zub_contr, tempo_alteracao)
  SELECT 'bench-demo', 'Medição (demonstração)', '$LOGIN_PASS', 2, CAST(contr_id AS CHAR), 1000
  FROM zelpa.zub_contrato WHERE contr_emp_db_nome = 'zub_demo'
  AND NOT EXISTS (SELECT 1 FROM zelpa.zub_user WHERE login = 'bench-demo');
UPDATE zelpa.zub_user u JOIN zelpa.zub_contrato c ON c.contr_emp_db_nome = 'zub_demo'
  SET u.nome = 'Medição (demonstração)', u.senha = '$LOGIN_PASS', u.nivel = 2,
      u.id_zub_contr = CAST(c.contr_id AS CHAR), u.tempo_alteracao = 1000
  WHERE u.login = 'bench-demo';
SQL

# The fingerprint of the data set, of the login database and of the demo
# contract's database: every table's rows and their checksum, in one line per
# table.
fingerprint() {
  local tables
  tables="$(mariadb --defaults-file="$CNF" -N -e "SELECT CONCAT('\`', TABLE_SCHEMA, '\`.\`', TABLE_NAME, '\`')
    FROM information_schema.TABLES WHERE TABLE_SCHEMA IN ('zub_bench', 'zelpa', 'zub_demo') AND TABLE_TYPE = 'BASE TABLE'
    ORDER BY TABLE_SCHEMA, TABLE_NAME")"
  local t
  for t in $tables; do
    printf '%s rows=%s checksum=%s\n' "$t" \
      "$(mariadb --defaults-file="$CNF" -N -e "SELECT COUNT(*) FROM $t")" \
      "$(mariadb --defaults-file="$CNF" -N -e "CHECKSUM TABLE $t" | cut -f2)"
  done
}
BEFORE="$DIR/fingerprint.before"
fingerprint > "$BEFORE"
echo "data set fingerprint: $(sha256sum < "$BEFORE" | cut -c1-16) ($(wc -l < "$BEFORE") tables)"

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
[ $SELF_CHECK -eq 1 ] && export ZUB_BENCH_SELF_CHECK=1
status=0
if [ $ZUBBENCH -eq 1 ]; then
  ZUB_BENCH_DB_PASS="$ZUB_TEST_DB_PASS" ZUB_BENCH_LOGIN_PASS="$LOGIN_PASS" "$BUILD/bench/zubbench" \
    --host 127.0.0.1 --port "$PORT" --user "$ZUB_TEST_DB_USER" --database zub_bench --month "$MONTH" \
    --client-cnf "$CNF" --probe "$BUILD/bench/zubbench_startup" --hello "$BUILD/bench/zubbench_hello" \
    --probe-config "$DIR/probe.ini" --login bench --small-login bench-demo "${BENCH_ARGS[@]}" || status=1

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
# against their statements replayed bare, and the statement check of their
# statements.
if [ $FISCAL -eq 1 ]; then
  echo
  ZUB_BENCH_DB_PASS="$ZUB_TEST_DB_PASS" "$BUILD/bench/zubbench_fiscal" \
    --host 127.0.0.1 --port "$PORT" --user "$ZUB_TEST_DB_USER" --database zub_bench --year "${MONTH%%-*}" \
    "${FISCAL_ARGS[@]}" || status=1
fi

# --- System invoices and work without a deposit date ---------------------------
# The first launch of a month's system invoices (each invoice checked, written
# and linked in a unit of its own), on a copy of the month's payer made and
# removed by the program, against the statements of a first launch replayed,
# and a year's list of work without a deposit date against a bare QSqlQuery.
if [ $OUTPUTS -eq 1 ]; then
  echo
  ZUB_BENCH_DB_PASS="$ZUB_TEST_DB_PASS" "$BUILD/bench/zubbench_outputs" \
    --host 127.0.0.1 --port "$PORT" --user "$ZUB_TEST_DB_USER" --database zub_bench --month "$MONTH" \
    "${OUTPUTS_ARGS[@]}" || status=1
fi

# --- The data set as it was found ----------------------------------------------
AFTER="$DIR/fingerprint.after"
fingerprint > "$AFTER"
echo
if cmp -s "$BEFORE" "$AFTER"; then
  echo "data set fingerprint: $(sha256sum < "$AFTER" | cut -c1-16), as before the bench"
else
  echo "bench failed: the data set changed:" >&2
  diff "$BEFORE" "$AFTER" | sed -n 's/^> /  now /p; s/^< /  was /p' >&2
  status=1
fi
if [ $SELF_CHECK -eq 1 ]; then
  [ $status -eq 0 ] && echo "self-check passed: every row's answer check caught its wrong program side, the ratio" \
    "the slowed row, the count of statements the statement sent for every row, and the statement check and the" \
    "bench's own count the planted faults"
else
  [ $status -eq 0 ] && echo "bench passed"
fi
exit $status
