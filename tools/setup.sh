#!/usr/bin/env bash
# Installs what building, testing and playing need (Debian 12), skipping what is there.
set -euo pipefail
packages=(cmake make g++ libgtest-dev qt6-base-dev qt6-qpa-plugins
          fonts-crosextra-carlito fonts-liberation2 fonts-comfortaa)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
