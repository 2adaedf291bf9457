#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the program need.
# Only packages that are missing are installed; when everything is present this
# takes well under a second and touches no network.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev libqt6sql6-mysql qt6-pdf-dev libqt6pdfwidgets6 qt6-translations-l10n
  libqpdf-dev libcurl4-openssl-dev libgmime-3.0-dev libssl-dev libicu-dev
  libsane-dev libsane1
  libgtest-dev
  mariadb-server mariadb-client
  python3-aiosmtpd openssl
  xvfb fonts-dejavu-core fonts-liberation2 poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Instalando pacotes: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# The server package must not start a system-wide server of its own: the program
# runs its own instance in a data folder of its own.
if [ ! -e /usr/sbin/policy-rc.d ] && printf '%s\n' "${missing[@]}" | grep -q '^mariadb-server$'; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee /usr/sbin/policy-rc.d >/dev/null
  $SUDO chmod +x /usr/sbin/policy-rc.d
  trap '$SUDO rm -f /usr/sbin/policy-rc.d' EXIT
fi
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
