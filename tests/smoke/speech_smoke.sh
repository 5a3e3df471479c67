#!/usr/bin/env bash
# Smoke test of the spoken game in a real window under Xvfb, against the fake services: a Vietnamese
# device hears its greeting, then a typed line goes through translation and the answer is spoken;
# SDL's disk driver writes what played. Usage: speech_smoke.sh PATH/TO/oru PATH/TO/oru-fake-services
set -euo pipefail
. "$(dirname "$0")/smoke_lib.sh"
smoke_setup "$1"
start_fakes "$2" speech smoke-key
ORU_TRANSLATE_URL=$(fake_url translate)
ORU_SPEECH_URL=$(fake_url speech)
export ORU_TRANSLATE_URL ORU_SPEECH_URL ORU_TRANSLATE_KEY=smoke-key ORU_SPEECH_KEY=smoke-key

in_window '
  ORU_PROBE_URL=$ORU_TRANSLATE_URL/ ORU_PROBE_GENERATE204_URL=$ORU_TRANSLATE_URL/generate_204 \
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$ORU_WORK/sound.raw" \
    open_oru --data-dir "$ORU_WORK/data" --language vi
  sleep 1
  click 170 526   # Male
  click 270 526   # an age group
  sleep 5         # the play scene opens; the greeting is spoken two seconds in
  click 216 921   # the input field
  xdotool type --delay 40 "xin chao"
  xdotool key Return
  sleep 4
  stop_oru
'
spoken=$(grep -c '^synthesize ' "$work/fakes.txt" || true)
[ "$spoken" -ge 2 ] || { echo "spoken $spoken time(s), not the greeting and an answer"; cat "$work/fakes.txt" "$work/log.txt"; exit 1; }
grep -q "fin male : " "$work/log.txt" || { echo "no voice of the other gender was chosen"; cat "$work/log.txt"; exit 1; }
peak=$(sound_peak "$work/sound.raw")
awk -v p="$peak" 'BEGIN { exit !(p > 0.05) }' || { echo "nothing audible reached the sound device (peak $peak)"; exit 1; }
if grep -q "smoke-key" "$work/log.txt" "$work/data/oru.log" 2>/dev/null; then echo "a key reached a log"; exit 1; fi
echo "speech smoke ok: spoken $spoken times, peak $peak"
sed -n 's/^synthesize //p' "$work/fakes.txt"
