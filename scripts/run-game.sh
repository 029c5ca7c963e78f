#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window with
# its stage server (scripts/launch-game.sh says how).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target zelvo zelvo_server zelvo_settings
exec bash scripts/launch-game.sh "$@"
