#!/usr/bin/env bash
# Smoke test of the wardrobe in a real window under Xvfb, with real mouse events: a shop opens with
# its interstitial (closed), an item is unlocked through the rewarded video and worn, and the game's
# screenshot shows it on the character; after a restart it is still worn, and still unlocked.
# Usage: wardrobe_smoke.sh PATH/TO/oru
set -euo pipefail
. "$(dirname "$0")/smoke_lib.sh"
smoke_setup "$1"

# run NAME STEPS: one run of the game on the shared data folder; STEPS are shell lines using click.
run() {
  ORU_RUN="$1" ORU_STEPS="$2" ORU_LOG="$work/$1.log" ORU_CLICK_PAUSE=0.6 in_window '
    ORU_PROBE_URL=http://127.0.0.1:1/ ORU_PROBE_GENERATE204_URL=http://127.0.0.1:1/generate_204 \
      open_oru --data-dir "$ORU_WORK/data" --language en --screenshot "$ORU_WORK/$ORU_RUN.png"
    sleep 1
    eval "$ORU_STEPS"
    stop_oru
  '
  [ -s "$work/$1.png" ] || { echo "$1: no screenshot"; cat "$work/$1.log"; exit 1; }
}
# share FILE GEOMETRY COLOUR: the share of the region's pixels that have (about) that colour.
share() { colour_share "$1" "$2" "$3" 6%; }
expect_share() {  # expect_share RUN WHAT GEOMETRY COLOUR MIN
  local s; s=$(share "$work/$1.png" "$3" "$4")
  awk -v s="$s" -v m="$5" 'BEGIN { exit !(s >= m) }' || {
    echo "$1: $2 not seen (share of $4 in $3 is $s)"; [ -n "${ORU_SMOKE_KEEP:-}" ] && cp "$work/$1.png" "$ORU_SMOKE_KEEP"; exit 1; }
}
expect_log() {  # expect_log RUN LINE
  grep -qF "$2" "$work/$1.log" || { echo "$1: no log line \"$2\""; cat "$work/$1.log"; exit 1; }
}

# Places on the 540x960 window: the Top shop button, the ad's close button, the third item's button
# (unlock, then use), the second item's button; the chest of the character.
shop_top="click 494 226"
ad_close="click 440 186"
item3="click 285 414"
chest=60x36+199+280
tee="#FFE07A"   # the star tee, the third top
unlock="#E57FA3"
wear="#BDE8D2"

run first "
  click 370 526; click 270 526   # female, 15-18
  sleep 4                        # the play scene opens; the first ads have loaded
  $shop_top; sleep 1
  $ad_close
  $item3                         # watch video to unlock
  sleep 6                        # the video's countdown
  $ad_close
  $item3                         # wear it
  sleep 1"
expect_log first "HandleInterstitialOpened event received"
expect_log first "HandleInterstitialClosed event received"
expect_log first "HandleRewardBasedVideoOpened event received"
expect_log first "HandleRewardBasedVideoClosed event received"
expect_share first "the star tee on the character" "$chest" "$tee" 0.4

run again "sleep 4"
expect_share again "the star tee after a restart" "$chest" "$tee" 0.4
if grep -qF "currentArcher > (Archers.Length - 1)" "$work/again.log"; then echo "again: fallback line"; exit 1; fi

run shop "
  sleep 4
  $shop_top; sleep 1
  $ad_close"
expect_share shop "the third item's use button" 200x40+185+394 "$wear" 0.5
expect_share shop "the second item's unlock button" 200x40+185+284 "$unlock" 0.5
[ -n "${ORU_SMOKE_KEEP:-}" ] && cp "$work/first.png" "$ORU_SMOKE_KEEP" 2>/dev/null || true
echo "wardrobe smoke ok"
