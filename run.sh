#!/usr/bin/env bash
# Installs what is missing, builds, starts the local database (creating it with
# demo data the first time) and opens the program on it.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$ROOT"

./scripts/install-deps.sh
BUILD="${ZUB_BUILD_DIR:-$ROOT/build}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target zubernacolo

DATA="${ZUB_DATA_DIR:-$HOME/.local/share/zubernacolo}"
export ZUB_CONFIG="${ZUB_CONFIG:-$DATA/zubernacolo.ini}"
./scripts/local-db.sh start "$DATA/mariadb"
# Qt keeps its runtime files in a folder of the user's own; a session that
# names none (a root shell, a container) gets one here instead of a warning.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 0700 "$XDG_RUNTIME_DIR"
fi
exec "$BUILD/zubernacolo" "$@"
