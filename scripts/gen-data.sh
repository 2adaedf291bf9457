#!/usr/bin/env bash
# Fills a database of the program's schema with a generated data set of the
# firm's real size: 1,000 professionals, 300 companies (20 payers), banks,
# places, a price table per month, 20,000 production rows a month over five
# years (1.2 million rows), the withholding percentages and 30,000 invoices.
# The same seed always gives the same rows.
#
#   scripts/gen-data.sh [--host H] [--port P] [--socket S] [--user U]
#                       [--defaults-file FILE] [--database NAME] [--replace]
#                       [--seed N] [--last-month YYYY-MM] [--months N]
#                       [--rows-per-month N] [--invoices N]
#
# The server must be named (--host, --socket or --defaults-file). The password
# comes from ZUB_GEN_PASSWORD (never from the command line) or from the client
# option file given by --defaults-file. Host, port, socket, user and database
# may also come from ZUB_GEN_HOST, ZUB_GEN_PORT, ZUB_GEN_SOCKET, ZUB_GEN_USER
# and ZUB_GEN_DATABASE. The database (default zub_bench) is created from
# db/client.sql; an existing one is dropped and made again only with --replace.
# The login database and the demo database are never filled.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
HOST="${ZUB_GEN_HOST:-}"
PORT="${ZUB_GEN_PORT:-}"
SOCKET="${ZUB_GEN_SOCKET:-}"
USER_NAME="${ZUB_GEN_USER:-}"
DB="${ZUB_GEN_DATABASE:-zub_bench}"
DEFAULTS_FILE=""
REPLACE=0
GEN_ARGS=()

usage() { sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }

while [ $# -gt 0 ]; do
  case "$1" in
    --host) HOST="$2"; shift 2 ;;
    --port) PORT="$2"; shift 2 ;;
    --socket) SOCKET="$2"; shift 2 ;;
    --user) USER_NAME="$2"; shift 2 ;;
    --defaults-file) DEFAULTS_FILE="$2"; shift 2 ;;
    --database) DB="$2"; shift 2 ;;
    --replace) REPLACE=1; shift ;;
    --seed|--last-month|--months|--rows-per-month|--invoices|--professionals|--companies)
      GEN_ARGS+=("$1" "$2"); shift 2 ;;
    -h|--help) usage ;;
    *) echo "unknown option: $1" >&2; usage ;;
  esac
done

if ! [[ "$DB" =~ ^[A-Za-z0-9_]+$ ]]; then
  echo "database name must be letters, digits and _: $DB" >&2
  exit 2
fi
case "$DB" in
  zelpa|zub_demo|mysql|information_schema|performance_schema|sys)
    echo "refusing to fill the database $DB: name a database of its own (default zub_bench)" >&2
    exit 2 ;;
esac

if [ -z "$HOST$SOCKET$DEFAULTS_FILE" ]; then
  echo "name the server: --host (and --port), --socket or --defaults-file" >&2
  exit 2
fi

WORK="$(mktemp -d "${TMPDIR:-/tmp}/zub-gen.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

# One client option file for every call: the password never appears in a
# command line.
CNF="$WORK/client.cnf"
(
  umask 077
  if [ -n "$DEFAULTS_FILE" ]; then cat "$DEFAULTS_FILE"; echo; fi
  echo "[client]"
  [ -n "$HOST" ] && echo "host=$HOST"
  [ -n "$PORT" ] && echo "port=$PORT"
  [ -n "$SOCKET" ] && echo "socket=$SOCKET"
  [ -n "$USER_NAME" ] && echo "user=$USER_NAME"
  [ -n "${ZUB_GEN_PASSWORD:-}" ] && echo "password=$ZUB_GEN_PASSWORD"
  true
) > "$CNF"

db() { mariadb --defaults-file="$CNF" --default-character-set=utf8mb4 "$@"; }

exists="$(db -N -e "SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME='$DB'")"
if [ "$exists" != "0" ]; then
  if [ $REPLACE -ne 1 ]; then
    echo "database $DB already exists; give --replace to drop it and generate again" >&2
    exit 1
  fi
  db -e "DROP DATABASE \`$DB\`"
fi

start=$(date +%s.%N)
db -e "CREATE DATABASE \`$DB\` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"
db "$DB" < "$ROOT/db/client.sql"

/usr/bin/python3 "$ROOT/scripts/gen_data.py" "$WORK/rows" "${GEN_ARGS[@]}"

# The files load in one session without per-row checks; the production table's
# secondary indexes are dropped first and built again after the load (one sorted
# build is much faster than 1.2 million random insertions).
keys="$(db -N "$DB" -e "SHOW CREATE TABLE zubernacolo" | tr '\t' '\n' | sed 's/\\n/\n/g' |
        grep -E '^ +KEY ' | sed -E 's/^ +//; s/,$//')"
drops="$(printf '%s\n' "$keys" | sed -E 's/^KEY (`[^`]+`).*/DROP KEY \1/' | paste -sd, -)"
adds="$(printf '%s\n' "$keys" | sed -E 's/^KEY /ADD KEY /' | paste -sd, -)"
(
  cd "$WORK/rows"
  {
    echo "SET unique_checks=0; SET foreign_key_checks=0;"
    [ -n "$drops" ] && echo "ALTER TABLE zubernacolo $drops;"
    cat load.sql
    [ -n "$adds" ] && echo "ALTER TABLE zubernacolo $adds;"
    echo "ANALYZE TABLE zubernacolo, contnotas, prestador_ret, procedimentos, medicos, prestador;"
  } | db --local-infile=1 "$DB" >/dev/null
)
end=$(date +%s.%N)
awk -v db="$DB" -v s="$start" -v e="$end" 'BEGIN { printf "database %s filled in %.0f s\n", db, e - s }'
