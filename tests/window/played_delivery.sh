#!/usr/bin/env bash
# A delivery played in the real window under Xvfb: click QUICK MATCH and a team at the menu, tap the ground
# to call the ball, press a hit key, and read the game's own log saying the delivery was reported.
# Usage: played_delivery.sh PATH/TO/cricket
set -uo pipefail
cricket="$1"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the descriptor.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
exec 3>&-
export DISPLAY=":$(cat "$work/display")"
export SDL_AUDIODRIVER=dummy

"$cricket" --data-dir "$work/data" --verbose --size 1280x720 >"$work/out.log" 2>&1 &
game_pid=$!
window="$(timeout 20 xdotool search --sync --name '^Cricket$' | head -1)"
if [ -z "$window" ]; then
  echo "no window appeared"; cat "$work/out.log"; exit 1
fi
wait_for() {
  for _ in $(seq 150); do grep -q "$1" "$work/out.log" && return 0; sleep 0.1; done
  echo "never saw \"$1\""; cat "$work/out.log"; exit 1
}
# A first launch opens on the lesson; SKIP (top left, (165, 102) of 1920x1080) goes to the menu.
wait_for "scene: Lesson"
sleep 1
xdotool mousemove --window "$window" 110 68 click 1
wait_for "scene: Menu"
sleep 1
# In the 1920x1080 layout QUICK MATCH is centred at (630, 535), and on the team screen it opens
# the first team, Bayside Comets, is centred at (285, 455); the window shows the layout at 2/3.
xdotool mousemove --window "$window" 420 357 click 1
sleep 1
xdotool mousemove --window "$window" 190 303 click 1
wait_for "scene: Game"
sleep 1
xdotool windowfocus --sync "$window" 2>/dev/null
# Space is a tap on the ground: the bowler runs in; then the left hit key.
xdotool key --window "$window" space
sleep 1.8
xdotool key --window "$window" Left
wait_for "delivery reported: 1 played"
# Closing the window (SDL turns the signal into a quit) ends the game cleanly.
kill -TERM "$game_pid"
wait "$game_pid"
code=$?
game_pid=""
if [ "$code" -ne 0 ]; then echo "the game exited with $code"; cat "$work/out.log"; exit 1; fi
echo "played and reported one delivery"
