#!/usr/bin/env bash
# Fuzzes the invoice XML readers with libFuzzer for a set time, starting from
# the sample files and from what earlier runs kept, and keeps what it finds in
# tests/data/xml-corpus/ (commit that folder afterwards):
#   - a crash, a hang or a broken outcome is saved there as crash-*, timeout-*
#     or oom-* and the script fails;
#   - the inputs that reached new code are merged into the folder, minimised
#     (only inputs that add coverage over the samples and each other stay).
# ./test.sh replays every file of the folder.
#
# Usage: scripts/fuzz-xml.sh [seconds]   (default 600, ten minutes)
# clang and its fuzzing runtime are installed here when missing: the normal
# build and tests do not need them.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

RUN_SECONDS="${1:-600}"
SAMPLES="$ROOT/tests/data/xml"
CORPUS="$ROOT/tests/data/xml-corpus"
BUILD="${ZUB_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"

PACKAGES=(clang libclang-rt-dev pkg-config qt6-base-dev)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Instalando pacotes: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

mkdir -p "$BUILD" "$CORPUS"
FUZZER="$BUILD/fuzz-invoice-xml"
# shellcheck disable=SC2046
clang++ -std=c++20 -g -O1 -fPIC \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  $(pkg-config --cflags Qt6Core) -I"$ROOT/src" -I"$ROOT/tests/invoices" \
  "$ROOT/src/invoices/xml_paths.cpp" "$ROOT/src/invoices/invoice_xml.cpp" \
  "$ROOT/tests/invoices/fuzz/invoice_xml_fuzz.cpp" \
  $(pkg-config --libs Qt6Core) -o "$FUZZER"

WORK="$(mktemp -d /tmp/zub-fuzz-xml.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/run" "$WORK/merged"
cp "$SAMPLES"/* "$WORK/run/"
find "$CORPUS" -maxdepth 1 -type f ! -name 'crash-*' ! -name 'timeout-*' ! -name 'oom-*' \
  -exec cp {} "$WORK/run/" \;

status=0
"$FUZZER" "$WORK/run" \
  -max_total_time="$RUN_SECONDS" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
  -dict="$ROOT/tests/invoices/fuzz/invoice_xml.dict" \
  -artifact_prefix="$CORPUS/" -print_final_stats=1 || status=$?

# Minimise: start from the samples' coverage and keep only the inputs that add
# to it; the samples themselves stay where they are.
cp "$SAMPLES"/* "$WORK/merged/"
"$FUZZER" -merge=1 -timeout=10 -rss_limit_mb=2048 "$WORK/merged" "$WORK/run" >"$WORK/merge.log" 2>&1 || {
  cat "$WORK/merge.log"
  exit 1
}
for f in "$SAMPLES"/*; do rm -f "$WORK/merged/$(basename "$f")"; done
find "$CORPUS" -maxdepth 1 -type f ! -name 'crash-*' ! -name 'timeout-*' ! -name 'oom-*' -delete
cp "$WORK/merged"/* "$CORPUS/" 2>/dev/null || true

echo "Corpus: $(find "$CORPUS" -maxdepth 1 -type f | wc -l) arquivos em tests/data/xml-corpus"
if [ "$status" -ne 0 ]; then
  echo "O fuzzer encontrou uma falha (código $status): veja crash-*/timeout-*/oom-* em tests/data/xml-corpus" >&2
fi
exit "$status"
