#!/usr/bin/env bash
# The decorations scene in a real window under Xvfb: two captures of the window a moment apart must
# differ where the cube spins, and after a drag with the button held the game's own screenshot must
# show the pen's line where the pointer went; the panel's Bounce button moves both shapes.
# Usage: decorations_smoke.sh PATH/TO/oru   (ORU_SMOKE_KEEP=DIR keeps the pictures there)
set -euo pipefail
. "$(dirname "$0")/smoke_lib.sh"
smoke_setup "$1"

in_window '
  open_oru --scene Decorations --data-dir "$ORU_WORK/data" --language en --screenshot "$ORU_WORK/drawn.png"
  sleep 1.5
  import -window "$win" "$ORU_WORK/turn1.png"
  sleep 0.7
  import -window "$win" "$ORU_WORK/turn2.png"
  # A stroke along y = 820, held all the way: the pen takes a point every tenth of a second.
  xdotool mousemove --window "$win" 60 820
  sleep 0.2
  xdotool mousedown 1
  for x in 90 120 150 180 210 240 270 300 330 360 390 420 450 480; do
    xdotool mousemove --window "$win" "$x" 820
    sleep 0.1
  done
  sleep 0.2
  xdotool mouseup 1
  sleep 0.3
  # The Bounce button of the panel (in the debug window at the top left): both shapes jump.
  xdotool mousemove --window "$win" 82 55 click 1
  sleep 0.25
  import -window "$win" "$ORU_WORK/bounce.png"
  sleep 1
  stop_oru
'
if [ -n "${ORU_SMOKE_KEEP:-}" ]; then
  mkdir -p "$ORU_SMOKE_KEEP" && cp "$work"/turn1.png "$work"/turn2.png "$work"/bounce.png "$work"/drawn.png "$ORU_SMOKE_KEEP"/ 2>/dev/null || true
fi
for f in turn1 turn2 bounce drawn; do
  [ -s "$work/$f.png" ] || { echo "no picture $f"; cat "$work/log.txt"; exit 1; }
done
# The cube spins about the centre (270, 360) of the canvas; the window shows the canvas 1:1.
cube() { convert "$1" -crop 260x260+140+230 +repage "$2"; }
cube "$work/turn1.png" "$work/c1.png"
cube "$work/turn2.png" "$work/c2.png"
changed=$(compare -metric AE -fuzz 8% "$work/c1.png" "$work/c2.png" null: 2>&1 || true)
awk -v n="$changed" 'BEGIN { exit !(n > 800) }' || { echo "the cube did not turn between the captures ($changed pixels changed)"; cat "$work/log.txt"; exit 1; }
# Outside the cube's region the two captures are alike (the scene stands still there).
convert "$work/turn1.png" -crop 540x100+0+780 +repage "$work/o1.png"
convert "$work/turn2.png" -crop 540x100+0+780 +repage "$work/o2.png"
outside=$(compare -metric AE -fuzz 8% "$work/o1.png" "$work/o2.png" null: 2>&1 || true)
awk -v n="$outside" 'BEGIN { exit !(n < 50) }' || { echo "the captures differ away from the cube ($outside pixels)"; exit 1; }
# The line is the pen's rose (#E57FA3) across the strip y 800..840; before the drag there is none.
rose() { colour_share "$1" "$2" "#E57FA3" 10%; }
before=$(rose "$work/turn2.png" 540x40+0+800)
after=$(rose "$work/drawn.png" 540x40+0+800)
awk -v p="$before" 'BEGIN { exit !(p < 0.005) }' || { echo "rose in the strip before the drag ($before)"; exit 1; }
awk -v p="$after" 'BEGIN { exit !(p > 0.05) }' || { echo "no line after the drag (rose share $after)"; cat "$work/log.txt"; exit 1; }
# It runs along the stroke: the right half holds some of it, not only the start.
right=$(rose "$work/drawn.png" 200x40+300+800)
awk -v p="$right" 'BEGIN { exit !(p > 0.03) }' || { echo "the line stops short of the stroke's end ($right)"; exit 1; }
# The two shapes (x 100..440, y 560..780) stood still until the press, and are mid-jump after it.
convert "$work/turn2.png" -crop 340x220+100+560 +repage "$work/s1.png"
convert "$work/bounce.png" -crop 340x220+100+560 +repage "$work/s2.png"
jumped=$(compare -metric AE -fuzz 8% "$work/s1.png" "$work/s2.png" null: 2>&1 || true)
awk -v n="$jumped" 'BEGIN { exit !(n > 1500) }' || { echo "the shapes did not move on Bounce ($jumped pixels)"; exit 1; }
if grep -q "Exception in" "$work/log.txt"; then echo "a failure in the log:"; cat "$work/log.txt"; exit 1; fi
echo "decorations smoke ok: $changed cube pixels changed, line share $after, $jumped shape pixels moved"
