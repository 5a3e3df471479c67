#!/usr/bin/env bash
# Whole-program run of the real game in a window under Xvfb with both connectivity probes pointed at a
# server that accepts and never answers: plays into the chat (Vietnamese, so every line is probed),
# sends a line, types and clicks while its probe waits, then sends SIGTERM in the middle of the next
# probe. Prints the game's own frame report (the longest gap between two frames on screen while a
# probe waited) and how long the game took to exit after the signal.
# Usage: bench/window/probe_frame_gap.sh BUILD_DIR   (needs xvfb-run and xdotool: scripts/setup-deps)
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill -TERM "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
"$build/bench/oru_stall_server" >"$work/server.txt" 2>"$work/server.log" &
server=$!
for _ in $(seq 100); do [ -s "$work/server.txt" ] && break; sleep 0.05; done
stall=$(head -n 1 "$work/server.txt")
[ -n "$stall" ] || { echo "the stalling server did not start"; cat "$work/server.log"; exit 1; }
export ORU_WORK="$work" ORU_BIN="$build/oru" ORU_STALL="$stall"

xvfb-run -a -s "-screen 0 720x1280x24" bash -c '
  set -euo pipefail
  cd "$(dirname "$ORU_BIN")"
  ORU_PROBE_URL="$ORU_STALL/" ORU_PROBE_GENERATE204_URL="$ORU_STALL/generate_204" \
    "$ORU_BIN" --data-dir "$ORU_WORK/data" --language vi --frame-stats >"$ORU_WORK/log.txt" 2>&1 &
  pid=$!
  win=$(timeout 20 xdotool search --sync --name "^Oru$" | head -n 1)
  click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.4; }
  sleep 1
  click 370 526   # Female
  click 270 526   # 15 - 18
  sleep 5         # the play scene opens and its own probe waits out its 3 s time-out
  click 216 921   # the input field
  xdotool type --delay 40 "xin chao"
  xdotool key Return   # the probe before the translated line
  sleep 0.5
  xdotool type --delay 40 "lost"   # typed and clicked while it waits: dropped
  click 216 921
  sleep 3
  xdotool key Return   # the line stayed in the field: sent again, probed again
  sleep 1
  start=$(date +%s%N)
  kill -TERM "$pid"
  wait "$pid"
  end=$(date +%s%N)
  echo "exit after SIGTERM during a stalled probe: $(( (end - start) / 1000000 )) ms"
'
grep "frames shown" "$work/log.txt" || { echo "no frame report"; cat "$work/log.txt"; exit 1; }
