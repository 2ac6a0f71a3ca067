#!/bin/sh
# Runs one driver script in a fresh app data folder. Usage: end-to-end.sh VOMO SCRIPT
# On a failure the driver has printed what it saw; the end of the app's log follows it, and the picture
# of the screen it failed on is kept in the current folder (CTest's: the build folder).
# Every step's screen is drawn, and the walk fails when a named picture on it has no artwork (the renderer
# logs each such name once).
set -u
home=$(mktemp -d "${TMPDIR:-/tmp}/vomo-e2e-XXXXXX") || exit 1
VOMO_HOME="$home" "$1" --manual-clock --shots "$home/shots" --script "$2" </dev/null
status=$?
if [ "$status" -eq 0 ] && grep -h "no artwork for the picture" "$home"/Library/Logs/*.log 2>/dev/null; then
  echo "--- the pictures above have no file in assets/images/ (see docs/rendering.md)"
  status=1
fi
if [ "$status" -ne 0 ]; then
  echo "--- the end of the app's log:"
  tail -n 40 "$home/Library/Logs/vomo.log" 2>/dev/null
  for picture in "$home"/shots/*-failed-*.png "$home"/Library/Logs/*-failed-*.png; do
    [ -f "$picture" ] || continue
    kept="$(pwd)/vomo-$(basename "$2" .vomo)-$(basename "$picture")"
    cp "$picture" "$kept" && echo "--- the screen it failed on: $kept"
  done
fi
rm -rf "$home"
exit "$status"
