#!/usr/bin/env bash
# The desktop chat scene in a real window under Xvfb: types a line, sends it, and checks the game's
# screenshot for the answer in the output label and the log for the brain file saved at the stop.
# Usage: chat_pc_smoke.sh PATH/TO/oru
set -euo pipefail
. "$(dirname "$0")/smoke_lib.sh"
smoke_setup "$1"

in_window '
  open_oru --scene ChatbotPC --data-dir "$ORU_WORK/data" --language en --screenshot "$ORU_WORK/shot.png"
  sleep 1.5
  click 216 921
  xdotool type --delay 40 "hello Oru"
  xdotool key Return
  sleep 1.5
  stop_oru
'
shot="$work/shot.png"
[ -n "${ORU_SMOKE_KEEP:-}" ] && cp "$shot" "$ORU_SMOKE_KEEP" 2>/dev/null || true
[ -s "$shot" ] || { echo "no screenshot"; cat "$work/log.txt"; exit 1; }
# The output label (x 20..520, y 90..390) is empty until the bot answers; its text is plum ink.
ink=$(colour_share "$shot" 500x300+20+90 "#4A3552" 25%)
awk -v p="$ink" 'BEGIN { exit !(p > 0.002) }' || { echo "no answer in the output label (ink share $ink)"; cat "$work/log.txt"; exit 1; }
grep -q "Brain saved" "$work/log.txt" || { echo "the brain was not saved at the stop"; cat "$work/log.txt"; exit 1; }
[ -s "$work/data/Brain-Graphmaster.xml" ] || { echo "no brain file in the data folder"; exit 1; }
echo "chat_pc smoke ok: ink share $ink"
