#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. The rule files live in play/Rules.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh
mkdir -p play
cd play
exec ../build/vortilane
