#!/usr/bin/env bash
# Starts the built game (build/game/zelvo) with its stage server: what the run
# command does after building, and what a desktop's link of the game's URL
# scheme runs (scripts/install-desktop-entry.sh registers it).
#
# While a host setting of the game names the built-in stage server (the
# default), the stage server is started first on that loopback port with its
# data in the player's data folder, and stopped when the game ends. A server
# already running with that data folder is used as it is and left running.
# When the game already runs with this data folder, the new copy hands the
# launch URL to it and ends at once.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
game="$top/build/game/zelvo"
server="$top/build/server/zelvo_server"
settings="$top/build/game/zelvo_settings"
for program in "$game" "$server" "$settings"; do
  if [ ! -x "$program" ]; then
    echo "zelvo: $program is not built; run scripts/run-game.sh once" >&2
    exit 1
  fi
done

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
done < <("$settings" host.api host.action host.site host.push)

if [ "$uses_embedded" = 1 ]; then
  data="$("$settings" storage.dir)/server"
  mkdir -p -m 700 "$data"
  "$server" --port "$port" --data "$data" 2>>"$data/server.log" &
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
"$game" "$@" || status=$?
exit "$status"
