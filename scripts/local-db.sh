#!/usr/bin/env bash
# Runs a MariaDB server of the program's own, in a data folder of its own.
#
#   scripts/local-db.sh start|stop|status|reset [DIR]
#
# DIR defaults to ~/.local/share/zubernacolo/mariadb. The server listens on
# 127.0.0.1 at port $ZUB_DB_PORT (default 33061, never the system's 3306) and on
# a socket inside DIR. On first start it creates the login database "zelpa" and
# the demo contract database "zub_demo" from db/, an account for the program
# with a password generated there and then, an administration account for the
# test harness, and the settings file DIR/../zubernacolo.ini (or $ZUB_CONFIG).
# Secrets are written only to files readable by their owner. Every start also
# brings each client database of the server (a database with the production
# table) up to the indexes of db/client.sql, through db/client-upgrade.sql.
# ZUB_DB_TEST_SERVER=1 starts it as the throwaway server of a test run, which
# trades crash safety for speed.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CMD="${1:-status}"
DIR="${2:-${ZUB_DB_DIR:-$HOME/.local/share/zubernacolo/mariadb}}"
mkdir -p "$DIR"
DIR="$(cd "$DIR" && pwd)"
PORT_FILE="$DIR/port"
PORT="${ZUB_DB_PORT:-}"
if [ -z "$PORT" ] && [ -f "$PORT_FILE" ]; then PORT="$(cat "$PORT_FILE")"; fi
PORT="${PORT:-33061}"
SOCK="$DIR/mysqld.sock"
PIDF="$DIR/mysqld.pid"
ADMIN_CNF="$DIR/admin.cnf"
CONFIG="${ZUB_CONFIG:-$(dirname "$DIR")/zubernacolo.ini}"

SQL_MODE="STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION"

gen_pass() { # $1 = length; letters and digits only, so it never needs quoting
  local n="$1" out=""
  while [ ${#out} -lt "$n" ]; do
    out+="$(head -c 64 /dev/urandom | tr -dc 'A-Za-z0-9')"
  done
  printf '%s' "${out:0:$n}"
}

# A server process that has ended but is not yet reaped (a zombie) is not alive.
alive() {
  kill -0 "$1" 2>/dev/null && [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" != Z ]
}

is_running() {
  [ -f "$PIDF" ] && alive "$(cat "$PIDF")"
}

as_root() { mariadb --no-defaults -S "$SOCK" -uroot "$@"; }

wait_ready() {
  local i
  for i in $(seq 1 300); do
    if mariadb-admin --no-defaults -S "$SOCK" -uroot --connect-timeout=1 ping >/dev/null 2>&1; then
      return 0
    fi
    if [ "$i" -gt 20 ] && ! is_running; then break; fi
    sleep 0.1
  done
  echo "O servidor MariaDB não respondeu; veja $DIR/error.log" >&2
  tail -n 20 "$DIR/error.log" >&2 || true
  return 1
}

start_server() {
  mkdir -p "$DIR/tmp"
  local userarg=()
  if [ "$(id -u)" -eq 0 ]; then userarg=(--user=root); fi
  # The throwaway server of a test run (ZUB_DB_TEST_SERVER=1) keeps nothing
  # worth a crash-safe write, and its tests create and drop tables all the
  # time: no flush at each commit, no doublewrite, every table in the system
  # tablespace instead of a file of its own.
  local testargs=()
  if [ "${ZUB_DB_TEST_SERVER:-}" = 1 ]; then
    testargs=(--innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 --innodb-file-per-table=0)
  fi
  # An invoice's PDF travels in one statement: the largest packet the server
  # takes leaves room for PDFs of up to 64 MB.
  # setsid keeps the server alive after the calling shell ends.
  setsid mariadbd --no-defaults \
    --datadir="$DIR/data" --tmpdir="$DIR/tmp" --socket="$SOCK" --pid-file="$PIDF" \
    --port="$PORT" --bind-address=127.0.0.1 \
    --log-error="$DIR/error.log" "${userarg[@]}" \
    --sql-mode="$SQL_MODE" \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
    --innodb-buffer-pool-size=64M --innodb-log-file-size=16M \
    --innodb-flush-log-at-trx-commit=2 --skip-log-bin \
    --max-connections=300 "${testargs[@]}" \
    --max-allowed-packet=65M \
    </dev/null >/dev/null 2>&1 &
  wait_ready
}

load_sql() { # db file [variables-prefix]
  local db="$1" file="$2" prefix="${3:-}"
  { printf '%s\n' "$prefix"; cat "$file"; } | as_root --default-character-set=utf8mb4 "$db"
}

# Adds the indexes that databases made from an earlier db/client.sql lack; what
# exists is left alone, so this runs at every start.
upgrade_clients() {
  local db
  as_root -N -e "SELECT TABLE_SCHEMA FROM information_schema.TABLES WHERE TABLE_NAME='zubernacolo'" |
    while IFS= read -r db; do
      load_sql "$db" "$ROOT/db/client-upgrade.sql" || {
        echo "A atualização dos índices de $db falhou." >&2
        return 1
      }
    done
}

first_setup() {
  local app_pass admin_pass admin_login_pass office_pass
  app_pass="$(gen_pass 20)"
  admin_pass="$(gen_pass 20)"
  admin_login_pass="$(gen_pass 8)"
  office_pass="$(gen_pass 8)"

  as_root <<SQL
CREATE DATABASE zelpa CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
CREATE DATABASE zub_demo CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
CREATE USER 'zubernacolo'@'127.0.0.1' IDENTIFIED BY '$app_pass';
CREATE USER 'zubernacolo'@'localhost' IDENTIFIED BY '$app_pass';
GRANT SELECT, INSERT, UPDATE, DELETE ON zelpa.* TO 'zubernacolo'@'127.0.0.1', 'zubernacolo'@'localhost';
GRANT SELECT, INSERT, UPDATE, DELETE ON zub_demo.* TO 'zubernacolo'@'127.0.0.1', 'zubernacolo'@'localhost';
CREATE USER 'zubadmin'@'127.0.0.1' IDENTIFIED BY '$admin_pass';
CREATE USER 'zubadmin'@'localhost' IDENTIFIED BY '$admin_pass';
GRANT ALL PRIVILEGES ON *.* TO 'zubadmin'@'127.0.0.1', 'zubadmin'@'localhost' WITH GRANT OPTION;
SQL
  load_sql zelpa "$ROOT/db/login.sql"
  load_sql zub_demo "$ROOT/db/client.sql"
  local vars="SET @demo_db_host='127.0.0.1:$PORT', @demo_db_name='zub_demo', @demo_db_user='zubernacolo', @demo_db_pass='$app_pass', @admin_pass='$admin_login_pass', @office_pass='$office_pass';"
  load_sql zelpa "$ROOT/db/demo/login-demo.sql" "$vars"
  # The client demo rows come in several files: the registers first, then the
  # production and payout rows that use them, in name order. (In name order
  # alone client-demo.sql would come last: '-' sorts before '.'.)
  local f
  load_sql zub_demo "$ROOT/db/demo/client-demo.sql" "$vars"
  for f in "$ROOT"/db/demo/client-demo-*.sql; do
    load_sql zub_demo "$f" "$vars"
  done

  umask 077
  cat > "$ADMIN_CNF" <<CNF
ZUB_TEST_DB_HOST=127.0.0.1
ZUB_TEST_DB_PORT=$PORT
ZUB_TEST_DB_USER=zubadmin
ZUB_TEST_DB_PASS=$admin_pass
ZUB_TEST_DB_SOCKET=$SOCK
CNF
  mkdir -p "$(dirname "$CONFIG")"
  cat > "$CONFIG" <<INI
[LoginDatabase]
Host=127.0.0.1
Port=$PORT
Database=zelpa
User=zubernacolo
Password=$app_pass

[Files]
WorkFolder=

[Web]
Address=
UpdatePublicKey=

[Mail]
XrbnServer=
XrbnPassword=
XrbnMailbox1=
XrbnMailbox2=
CaFile=

[Sms]
Gateway=

[Users]
InitialPassword=583627
INI
  umask 022
  # The demo logins are shown this once and kept nowhere else but the database.
  cat <<TXT
Logins de demonstração (contrato "Demonstração"), mostrados só agora:
  admin  / $admin_login_pass   (nível 2, administrador)
  escr   / $office_pass   (nível 0, escritório)
Para gerar logins novos: scripts/local-db.sh reset
TXT
}

case "$CMD" in
  start)
    if is_running; then exit 0; fi
    echo "$PORT" > "$PORT_FILE"
    fresh=0
    if [ ! -d "$DIR/data/mysql" ]; then
      rm -rf "$DIR/data"
      # A temporary folder of its own: servers set up side by side in one
      # shared temporary folder can crash on each other's files.
      mkdir -p "$DIR/tmp"
      mariadb-install-db --no-defaults --datadir="$DIR/data" --tmpdir="$DIR/tmp" \
        $( [ "$(id -u)" -eq 0 ] && echo --user=root ) \
        --auth-root-authentication-method=socket --skip-test-db \
        >"$DIR/install.log" 2>&1 || {
          echo "A criação da pasta de dados falhou:" >&2
          tail -n 20 "$DIR/install.log" >&2
          exit 1
        }
      fresh=1
    fi
    start_server
    if [ $fresh -eq 1 ]; then
      if ! first_setup; then
        echo "A criação das bases falhou." >&2
        exit 1
      fi
      echo "Banco local criado em $DIR (porta $PORT); configuração em $CONFIG"
    fi
    upgrade_clients
    ;;
  stop)
    if is_running; then
      pid="$(cat "$PIDF")"
      # SHUTDOWN returns at once; mariadb-admin would poll in whole seconds.
      as_root -e SHUTDOWN >/dev/null 2>&1 || kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 100); do alive "$pid" || break; sleep 0.1; done
    fi
    ;;
  status)
    if is_running; then echo "rodando (porta $PORT, pasta $DIR)"; else echo "parado (pasta $DIR)"; exit 3; fi
    ;;
  reset)
    "$0" stop "$DIR"
    rm -rf "$DIR/data" "$ADMIN_CNF"
    rm -f "$CONFIG"
    "$0" start "$DIR"
    ;;
  *)
    echo "uso: $0 start|stop|status|reset [PASTA]" >&2
    exit 2
    ;;
esac
