#!/usr/bin/env bash
# Smoke test of the real game in a real window under Xvfb: answers both questions with real mouse
# events, types a line, sends it, and checks the game's own screenshot for the window and a bot bubble.
# Usage: window_smoke.sh PATH/TO/oru
set -euo pipefail
. "$(dirname "$0")/smoke_lib.sh"
smoke_setup "$1"

in_window '
  # No network in tests: both probes fail at once, which only shows the banner.
  ORU_PROBE_URL=http://127.0.0.1:1/ ORU_PROBE_GENERATE204_URL=http://127.0.0.1:1/generate_204 \
    open_oru --data-dir "$ORU_WORK/data" --language en --screenshot "$ORU_WORK/shot.png"
  sleep 1
  click 370 526   # Female
  click 270 526   # 15 - 18
  sleep 3         # the play scene opens when the load allows
  click 216 921   # the input field
  xdotool type --delay 40 "hello Oru"
  xdotool key Return
  sleep 1.5
  stop_oru
'
shot="$work/shot.png"
[ -n "${ORU_SMOKE_KEEP:-}" ] && cp "$shot" "$ORU_SMOKE_KEEP" 2>/dev/null || true
[ -s "$shot" ] || { echo "no screenshot"; cat "$work/log.txt"; exit 1; }
size=$(identify -format "%wx%h" "$shot")
[ "$size" = "540x960" ] || { echo "screenshot is $size, not the window's 540x960"; exit 1; }
spread=$(convert "$shot" -colorspace Gray -format "%[fx:standard_deviation]" info:)
awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || { echo "screenshot is blank (spread $spread)"; exit 1; }
# Bot bubbles are pink (#FAD3E2) and sit in the chat card (y 604..858).
pink=$(colour_share "$shot" 520x254+10+604 "#FAD3E2" 4%)
awk -v p="$pink" 'BEGIN { exit !(p > 0.02) }' || { echo "no bot bubble in the chat log (pink share $pink)"; cat "$work/log.txt"; exit 1; }
grep -q "Brain saved" "$work/log.txt" || { echo "the brain was not saved at the orderly stop"; cat "$work/log.txt"; exit 1; }
echo "smoke ok: $size, spread $spread, bot bubble share $pink"
# The wardrobe's road (shop, ads, unlock, wear, restart), in runs of its own.
"$(dirname "$0")/wardrobe_smoke.sh" "$oru"
