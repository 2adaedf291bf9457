#!/usr/bin/env bash
# A mail server of the program's own for trying its e-mails on the demo data:
# invoice requests and their text-message notices, payout statements, the
# deposit report's e-mail and re-sends from the mail log all land in a folder
# instead of going out.
#
#   scripts/demo-mail.sh start|stop|status [DIR]
#
# DIR defaults to mail/ beside the local database's folder ($ZUB_DATA_DIR, as
# run.sh uses it). "start" runs the test suite's mail server (SMTP with
# implicit TLS and a login, tests/support/smtp_server.py) on 127.0.0.1 at port
# $ZUB_MAIL_PORT (default: a free one) with a certificate made for it, and points the
# program at it: the settings file gets the mail port, the certificate as CA
# file, the consultancy's account and a text-message gateway address, and the
# demo payers (197 and 771) get the server and password as their mail account.
# Each message received is kept as DIR/inbox/NNNN.eml, numbered on from the
# highest number in the inbox, so that a server started again never writes
# over a message received before. The password is made
# here and written only to files readable by their owner and to the demo
# database, never on a command line. Start the local database (./run.sh does) before this.
# A program already open reads the new settings at its next send. "stop" ends
# the server (the settings keep naming it, so sends fail until the next
# "start"); "status" says whether it runs and on which port.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CMD="${1:-status}"
DATA="${ZUB_DATA_DIR:-$HOME/.local/share/zubernacolo}"
DIR="${2:-$DATA/mail}"
CONFIG="${ZUB_CONFIG:-$DATA/zubernacolo.ini}"
SOCK="$DATA/mariadb/mysqld.sock"
PORT="${ZUB_MAIL_PORT:-0}"
PIDF="$DIR/server.pid"

is_running() { [ -f "$PIDF" ] && kill -0 "$(cat "$PIDF")" 2>/dev/null; }

gen_pass() { # letters and digits only, so it never needs quoting
  local out=""
  while [ ${#out} -lt 16 ]; do out+="$(head -c 64 /dev/urandom | tr -dc 'A-Za-z0-9')"; done
  printf '%s' "${out:0:16}"
}

# Sets key=value in a section of the settings file, keeping everything else.
set_settings() { # cafile password-file
  /usr/bin/python3 - "$CONFIG" "$PORT" "$1" "$2" <<'PY'
import configparser, os, sys
path, port, cafile, password_file = sys.argv[1:5]
with open(password_file, encoding="utf-8") as f:
    password = f.readline().rstrip("\r\n")
cp = configparser.RawConfigParser()
cp.optionxform = str
cp.read(path, encoding="utf-8")
for section, key, value in [("Mail", "Port", port), ("Mail", "CaFile", cafile),
                            ("Mail", "XrbnServer", "127.0.0.1"), ("Mail", "XrbnPassword", password),
                            ("Mail", "XrbnMailbox1", "repasse@xrbn.example.com"),
                            ("Mail", "XrbnMailbox2", "repasse.nsgracas@xrbn.example.com"),
                            ("Sms", "Gateway", "sms@gateway.example.com")]:
    if not cp.has_section(section):
        cp.add_section(section)
    cp.set(section, key, value)
old = os.umask(0o077)
with open(path, "w", encoding="utf-8") as f:
    cp.write(f, space_around_delimiters=False)
os.umask(old)
PY
}

case "$CMD" in
start)
  if is_running; then echo "O servidor de e-mail de demonstração já está rodando (porta $(cat "$DIR/port"))."; exit 0; fi
  [ -S "$SOCK" ] || { echo "Inicie antes o banco local (./run.sh ou scripts/local-db.sh start)." >&2; exit 1; }
  mkdir -p "$DIR/inbox"
  umask 077
  if [ ! -f "$DIR/cert.pem" ]; then
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
      -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1" \
      -keyout "$DIR/key.pem" -out "$DIR/cert.pem" 2>/dev/null
  fi
  [ -f "$DIR/password" ] || gen_pass > "$DIR/password"
  PASS="$(cat "$DIR/password")"
  setsid /usr/bin/python3 "$ROOT/tests/support/smtp_server.py" --cert "$DIR/cert.pem" --key "$DIR/key.pem" \
    --password-file "$DIR/password" --store "$DIR/inbox" --port "$PORT" </dev/null >"$DIR/server.log" 2>&1 &
  echo $! > "$PIDF"
  for _ in $(seq 1 100); do grep -q '^PORT' "$DIR/server.log" 2>/dev/null && break; sleep 0.1; done
  grep -q '^PORT' "$DIR/server.log" || { echo "O servidor de e-mail não iniciou; veja $DIR/server.log" >&2; exit 1; }
  PORT="$(sed -n 's/^PORT //p' "$DIR/server.log" | head -1)"
  echo "$PORT" > "$DIR/port"
  set_settings "$DIR/cert.pem" "$DIR/password"
  # The statement goes through standard input: a command line is readable by
  # every user of the machine.
  mariadb --no-defaults -S "$SOCK" -uroot zub_demo <<SQL
UPDATE prestador SET mail_remet_serv='127.0.0.1', mail_remet_pass='$PASS' WHERE id_prest IN (197, 771);
SQL
  echo "Servidor de e-mail de demonstração na porta $PORT; as mensagens ficam em $DIR/inbox."
  ;;
stop)
  if is_running; then
    PID="$(cat "$PIDF")"
    kill "$PID"
    # Stopped means stopped: a "start" right after finds the inbox at rest.
    for _ in $(seq 1 50); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
    rm -f "$PIDF"
    echo "Servidor de e-mail de demonstração parado (porta $(cat "$DIR/port")); as mensagens recebidas continuam em $DIR/inbox."
  else
    echo "O servidor de e-mail de demonstração não estava rodando."
  fi
  ;;
status)
  if is_running; then
    echo "Rodando na porta $(cat "$DIR/port"); mensagens em $DIR/inbox."
  else
    echo "Parado."; exit 3
  fi
  ;;
*)
  echo "uso: $0 start|stop|status [pasta]" >&2; exit 2
  ;;
esac
