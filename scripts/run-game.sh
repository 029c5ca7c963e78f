#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window.
#
# While a host setting of the game names the built-in stage server (the
# default), the stage server is started first on that loopback port with its
# data in the player's data folder, and stopped when the game ends. A server
# already running with that data folder is used as it is and left running.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target zelvo zelvo_server zelvo_settings

# The game's built-in host settings name this port (game/Config.cpp).
port=47613
embedded="http://127.0.0.1:$port"

server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
trap stop_server EXIT

uses_embedded=0
while IFS= read -r host; do
  [ "$host" = "$embedded" ] && uses_embedded=1
done < <(./build/game/zelvo_settings host.api host.action host.site host.push)

if [ "$uses_embedded" = 1 ]; then
  data="$(./build/game/zelvo_settings storage.dir)/server"
  mkdir -p -m 700 "$data"
  ./build/server/zelvo_server --port "$port" --data "$data" 2>>"$data/server.log" &
  server_pid=$!
  # Ready once its port file names it ("<port> <pid>"); exit status 3 means a
  # server already runs with this data folder.
  for _ in $(seq 200); do
    if ! kill -0 "$server_pid" 2>/dev/null; then
      status=0
      wait "$server_pid" || status=$?
      server_pid=""
      if [ "$status" -eq 3 ]; then
        echo "zelvo: using the stage server already running with its data in $data" >&2
      else
        echo "zelvo: the stage server could not start (see $data/server.log); the game runs without it" >&2
      fi
      break
    fi
    read -r _ file_pid 2>/dev/null < "$data/server.port" || file_pid=""
    [ "$file_pid" = "$server_pid" ] && break
    sleep 0.05
  done
fi

status=0
./build/game/zelvo "$@" || status=$?
exit "$status"
