#!/usr/bin/env bash
# Smoke test of the spoken game in a real window under Xvfb, against the fake services: a Vietnamese
# device hears its greeting, then a typed line goes through translation and the answer is spoken;
# SDL's disk driver writes what played. Usage: speech_smoke.sh PATH/TO/oru PATH/TO/oru-fake-services
set -euo pipefail
oru=$(realpath "$1")
fakes=$(realpath "$2")
work=$(mktemp -d)
"$fakes" smoke-key >"$work/fakes.txt" 2>&1 &
fakes_pid=$!
trap 'kill -TERM "$fakes_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do grep -q '^speech ' "$work/fakes.txt" && break; sleep 0.1; done
export ORU_TRANSLATE_URL=$(awk '/^translate /{print $2}' "$work/fakes.txt")
export ORU_SPEECH_URL=$(awk '/^speech /{print $2}' "$work/fakes.txt")
export ORU_TRANSLATE_KEY=smoke-key ORU_SPEECH_KEY=smoke-key
export ORU_WORK="$work" ORU_BIN="$oru"

xvfb-run -a -s "-screen 0 720x1280x24" bash -c '
  set -euo pipefail
  cd "$(dirname "$ORU_BIN")"
  ORU_PROBE_URL=$ORU_TRANSLATE_URL/ ORU_PROBE_GENERATE204_URL=$ORU_TRANSLATE_URL/generate_204 \
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$ORU_WORK/sound.raw" \
    "$ORU_BIN" --data-dir "$ORU_WORK/data" --language vi >"$ORU_WORK/log.txt" 2>&1 &
  pid=$!
  win=$(timeout 20 xdotool search --sync --name "^Oru$" | head -n 1)
  click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.4; }
  sleep 1
  click 170 526   # Male
  click 270 526   # an age group
  sleep 5         # the play scene opens; the greeting is spoken two seconds in
  click 216 921   # the input field
  xdotool type --delay 40 "xin chao"
  xdotool key Return
  sleep 4
  kill -TERM "$pid"
  wait "$pid"
'
spoken=$(grep -c '^synthesize ' "$work/fakes.txt" || true)
[ "$spoken" -ge 2 ] || { echo "spoken $spoken time(s), not the greeting and an answer"; cat "$work/fakes.txt" "$work/log.txt"; exit 1; }
grep -q "fin male : " "$work/log.txt" || { echo "no voice of the other gender was chosen"; cat "$work/log.txt"; exit 1; }
peak=$(od -An -v -f "$work/sound.raw" | tr -s ' ' '\n' | awk 'BEGIN{m=0} $1!=""{v=$1<0?-$1:$1; if(v>m)m=v} END{print m}')
awk -v p="$peak" 'BEGIN { exit !(p > 0.05) }' || { echo "nothing audible reached the sound device (peak $peak)"; exit 1; }
if grep -q "smoke-key" "$work/log.txt" "$work/data/oru.log" 2>/dev/null; then echo "a key reached a log"; exit 1; fi
echo "speech smoke ok: spoken $spoken times, peak $peak"
sed -n 's/^synthesize //p' "$work/fakes.txt"
