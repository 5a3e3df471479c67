# Steps the smoke runs share: a work folder, the fake services, the game in a window under Xvfb, and the
# picture and sound measures their checks use. Sourced by the smoke scripts; not run on its own.

# smoke_setup ORU: sets $oru and $work (removed at the exit, with every fake started) and exports both
# for the window's script as ORU_BIN and ORU_WORK.
smoke_lib=$(realpath "${BASH_SOURCE[0]}")
smoke_setup() {
  oru=$(realpath "$1")
  work=$(mktemp -d)
  smoke_pids=()
  trap smoke_cleanup EXIT
  export ORU_WORK="$work" ORU_BIN="$oru"
}
smoke_cleanup() {
  local p
  for p in "${smoke_pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  rm -rf "$work"
}

# start_fakes PROGRAM READY [ARGS...]: runs the fake-services program (its lines go to $work/fakes.txt)
# and waits until it has named the service READY.
start_fakes() {
  local program ready
  program=$(realpath "$1")
  ready=$2
  shift 2
  "$program" "$@" >"$work/fakes.txt" 2>&1 &
  smoke_pids+=($!)
  for _ in $(seq 100); do
    grep -q "^$ready " "$work/fakes.txt" && return 0
    sleep 0.1
  done
  echo "the fake services did not start"
  cat "$work/fakes.txt"
  exit 1
}
# fake_url NAME: the address the fake-services program printed for NAME.
fake_url() { awk -v name="$1" '$1 == name { print $2 }' "$work/fakes.txt"; }

# Inside the window. open_oru ARGS...: starts the game from its build folder (log in $ORU_LOG, by default
# $ORU_WORK/log.txt) and sets $pid and $win once its window is there; click X Y clicks in the window and
# waits $ORU_CLICK_PAUSE seconds (0.4); stop_oru ends the game the orderly way and waits for it.
open_oru() {
  cd "$(dirname "$ORU_BIN")"
  "$ORU_BIN" "$@" >"${ORU_LOG:-$ORU_WORK/log.txt}" 2>&1 &
  pid=$!
  win=$(timeout 20 xdotool search --sync --name "^Oru$" | head -n 1)
}
click() {
  xdotool mousemove --window "$win" "$1" "$2" click 1
  sleep "${ORU_CLICK_PAUSE:-0.4}"
}
stop_oru() {
  kill -TERM "$pid"
  wait "$pid"
}
# in_window SCRIPT: runs the shell lines of SCRIPT on a fresh 720x1280 Xvfb screen, with the three above
# (xvfb-run is a POSIX shell script, which drops exported functions, so the script sources this file).
in_window() {
  ORU_SMOKE_LIB="$smoke_lib" xvfb-run -a -s "-screen 0 720x1280x24" bash -c "set -euo pipefail
. \"\$ORU_SMOKE_LIB\"
$1"
}

# colour_share FILE GEOMETRY COLOUR FUZZ: the share of the region's pixels that have (about) that colour.
colour_share() {
  convert "$1" -crop "$2" +repage -fuzz "$4" -fill black +opaque "$3" -fill white -opaque "$3" \
    -format "%[fx:mean]" info:
}
# sound_peak FILE: the largest magnitude among the float samples SDL's disk driver wrote.
sound_peak() {
  od -An -v -f "$1" | tr -s ' ' '\n' | awk 'BEGIN { m = 0 } $1 != "" { v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m }'
}
