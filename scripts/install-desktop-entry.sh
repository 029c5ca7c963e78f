#!/usr/bin/env bash
# Registers the game with the desktop as the handler of its URL scheme (the
# setting launch.scheme, "zelvo" unless changed), for the user running it: a
# desktop entry in the user's applications folder that starts
# scripts/launch-game.sh with the link, made the scheme's default handler
# with xdg-mime. A link such as zelvo://stage?id=<stage id> then opens the
# stage in the game, in the copy already running if there is one.
#
# Run it once, after the game was built (scripts/run-game.sh); run it again
# when the checkout moves. `--remove` takes the entry away again.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
settings="$top/build/game/zelvo_settings"
if [ ! -x "$settings" ]; then
  echo "install-desktop-entry: the game is not built; run scripts/run-game.sh once" >&2
  exit 1
fi
scheme="$("$settings" launch.scheme)"
if ! [[ "$scheme" =~ ^[A-Za-z][A-Za-z0-9+.-]*$ ]]; then
  echo "install-desktop-entry: the setting launch.scheme ($scheme) is not a URL scheme" >&2
  exit 1
fi
apps="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
entry="$apps/zelvo.desktop"

if [ "${1:-}" = "--remove" ]; then
  rm -f "$entry"
  command -v update-desktop-database >/dev/null && update-desktop-database "$apps" || true
  echo "install-desktop-entry: removed $entry"
  exit 0
fi

# The entry's Exec line holds the path as it is when it has no character the
# desktop entry format reserves (the simple openers read it so), else in
# double quotes; a path with a character even those would have to escape is
# refused rather than guessed at.
launcher="$top/scripts/launch-game.sh"
case "$launcher" in
  *[\"\`\$\\%]* | *$'\n'*)
    echo "install-desktop-entry: the checkout's path ($top) has a character a desktop entry cannot hold" >&2
    exit 1 ;;
  *[[:space:]\'\>\<~\|\&\;\*\?#\(\)]*) exec_path="\"$launcher\"" ;;
  *) exec_path="$launcher" ;;
esac
mkdir -p "$apps"
tmp="$(mktemp "$apps/.zelvo.desktop.XXXXXX")"
cat > "$tmp" <<ENTRY
[Desktop Entry]
Type=Application
Name=zelvo
Comment=Build, play and share side-view action stages
Exec=$exec_path %u
Terminal=false
Categories=Game;ActionGame;
MimeType=x-scheme-handler/$scheme;
ENTRY
chmod 644 "$tmp"
mv "$tmp" "$entry"
xdg-mime default zelvo.desktop "x-scheme-handler/$scheme"
command -v update-desktop-database >/dev/null && update-desktop-database "$apps" || true
echo "install-desktop-entry: $scheme:// links now open the game ($entry)"
