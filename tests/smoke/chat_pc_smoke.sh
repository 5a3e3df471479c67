#!/usr/bin/env bash
# The desktop chat scene in a real window under Xvfb: types a line, sends it, and checks the game's
# screenshot for the answer in the output label and the log for the brain file saved at the stop.
# Usage: chat_pc_smoke.sh PATH/TO/oru
set -euo pipefail
oru=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ORU_WORK="$work" ORU_BIN="$oru"

xvfb-run -a -s "-screen 0 720x1280x24" bash -c '
  set -euo pipefail
  cd "$(dirname "$ORU_BIN")"
  "$ORU_BIN" --scene ChatbotPC --data-dir "$ORU_WORK/data" --language en \
    --screenshot "$ORU_WORK/shot.png" >"$ORU_WORK/log.txt" 2>&1 &
  pid=$!
  win=$(timeout 20 xdotool search --sync --name "^Oru$" | head -n 1)
  sleep 1.5
  xdotool mousemove --window "$win" 216 921 click 1
  sleep 0.4
  xdotool type --delay 40 "hello Oru"
  xdotool key Return
  sleep 1.5
  kill -TERM "$pid"
  wait "$pid"
'
shot="$work/shot.png"
[ -n "${ORU_SMOKE_KEEP:-}" ] && cp "$shot" "$ORU_SMOKE_KEEP" 2>/dev/null || true
[ -s "$shot" ] || { echo "no screenshot"; cat "$work/log.txt"; exit 1; }
# The output label (x 20..520, y 90..390) is empty until the bot answers; its text is plum ink.
ink=$(convert "$shot" -crop 500x300+20+90 +repage -fuzz 25% -fill black +opaque "#4A3552" -fill white \
        -opaque "#4A3552" -format "%[fx:mean]" info:)
awk -v p="$ink" 'BEGIN { exit !(p > 0.002) }' || { echo "no answer in the output label (ink share $ink)"; cat "$work/log.txt"; exit 1; }
grep -q "Brain saved" "$work/log.txt" || { echo "the brain was not saved at the stop"; cat "$work/log.txt"; exit 1; }
[ -s "$work/data/Brain-Graphmaster.xml" ] || { echo "no brain file in the data folder"; exit 1; }
echo "chat_pc smoke ok: ink share $ink"
