#!/usr/bin/env bash
# The web speech scene in a real window under Xvfb, against the fake endpoint: "Hello" is fetched and
# played at start, then a typed text is spoken with the Speak button; checks the fake's queries, the
# log, the sound SDL's disk driver wrote, and the field and button in the game's screenshot.
# Usage: web_speech_smoke.sh PATH/TO/oru PATH/TO/oru-fake-services
set -euo pipefail
. "$(dirname "$0")/smoke_lib.sh"
smoke_setup "$1"
start_fakes "$2" web_tts
ORU_WEB_TTS_URL=$(fake_url web_tts)
export ORU_WEB_TTS_URL

in_window '
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$ORU_WORK/sound.raw" \
    open_oru --scene GoogleTextToSpeech --data-dir "$ORU_WORK/data" --language en \
    --screenshot "$ORU_WORK/shot.png"
  sleep 1.5
  # The window is 540 wide: the field spans x 170..370, y 10..40; the button x 195..345, y 40..90.
  xdotool mousemove --window "$win" 270 25 click 1
  sleep 0.3
  xdotool key --delay 60 End BackSpace BackSpace BackSpace BackSpace BackSpace  # "Hello" gone
  xdotool type --delay 40 "fish & chips?"
  sleep 0.3
  xdotool mousemove --window "$win" 270 65 click 1
  sleep 1.5
  stop_oru
'
fail() { echo "$1"; cat "$work/fakes.txt" "$work/log.txt"; exit 1; }
grep -qx 'web_speech tl=en&q=Hello' "$work/fakes.txt" || fail "the initial text was not fetched"
grep -qx 'web_speech tl=en&q=fish%20%26%20chips%3F' "$work/fakes.txt" || fail "the typed text was not fetched"
played=$(grep -c "Web speech: playing " "$work/log.txt" || true)
[ "$played" -eq 2 ] || fail "played $played time(s), not twice"
peak=$(sound_peak "$work/sound.raw")
awk -v p="$peak" 'BEGIN { exit !(p > 0.05) }' || fail "nothing audible reached the sound device (peak $peak)"

shot="$work/shot.png"
[ -n "${ORU_SMOKE_KEEP:-}" ] && cp "$shot" "$ORU_SMOKE_KEEP" 2>/dev/null || true
[ -s "$shot" ] || fail "no screenshot"
# Inside the field's and the button's rectangles ImGui's colours; just outside them the cream background.
colour() { convert "$shot" -format "%[hex:p{$1,$2}]" info: | cut -c1-6; }
for inside in "173 25" "366 25" "198 65" "341 65"; do
  [ "$(colour $inside)" != "FFF4E6" ] || fail "no widget at $inside"
done
for outside in "165 25" "375 25" "190 65" "350 65" "270 95"; do
  [ "$(colour $outside)" = "FFF4E6" ] || fail "something other than the background at $outside: $(colour $outside)"
done
echo "web speech smoke ok: played $played times, peak $peak"
