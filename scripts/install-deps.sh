#!/usr/bin/env bash
# Installs every Debian package needed to build, test and run the program.
# Works on a fresh Debian 12 machine; safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-dev                # libFuzzer target
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  qt6-translations-l10n                # Qt's German texts for the file, folder and print dialogs
  libgl1-mesa-dev libglx-dev
  libzint-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation2
  fonts-liberation                     # Liberation Sans Narrow: the metrics of Arial Narrow for the bracket print
  poppler-utils                        # pdftotext, pdftoppm: the tests read the printed PDFs back
  locales xdg-utils
  zbar-tools                           # zbarimg: the tests read the slip barcodes back
  chromium                             # headless browser: the tests load the written HTML pages
  unzip                                # the tests read the written spreadsheets back from their XML
  g++-mingw-w64-x86-64-posix           # scripts/check-windows.sh: every source compiled for Windows
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# German collation needs the de_DE locale for QCollator on some Qt builds.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  if [ -f /etc/locale.gen ]; then
    $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
  fi
fi
