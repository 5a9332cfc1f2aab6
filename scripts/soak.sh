#!/usr/bin/env bash
# A storm of keys, clicks, drags and resizes on the real quorl in a private
# Xvfb display for the given number of minutes (default 10; fractions allowed).
# Fails when the program dies, when its memory keeps growing, or when it does
# not answer a key after the storm (within 300 s: only a hang takes that
# long, on a loaded machine too). Prints deaths and memory.
#   scripts/soak.sh [MINUTES] [path/to/quorl]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
quorl=${2:-build/quorl}
[ -x "$quorl" ] || { echo "soak: $quorl: build quorl first (scripts/test.sh or cmake)" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "soak: xdotool is needed (scripts/install-deps.sh test)" >&2; exit 2; }

tmp=$(mktemp -d)
exec 3< <(Xvfb -displayfd 1 -screen 0 1600x1200x24 -nolisten tcp -noreset 2>/dev/null)
xvfb_pid=$!
cleanup() { kill "${quorl_pid:-}" 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$tmp"; }
trap cleanup EXIT
read -r -t 20 display_number <&3
export DISPLAY=":$display_number"

# Unbuffered, so that every message is in the file when it is written.
stdbuf -o0 "$quorl" >"$tmp/out" 2>"$tmp/err" &
quorl_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^KAVRIN QUORL' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "soak: quorl opened no window" >&2; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y: the window's place on the screen

# Moves the pointer to window coordinates, which may lie outside the window.
to() { xdotool mousemove $((X + $1)) $((Y + $2)); }

rss() { awk '/^VmRSS/ {print $2}' "/proc/$quorl_pid/status" 2>/dev/null || echo 0; }
alive() { kill -0 "$quorl_pid" 2>/dev/null; }
pick() { echo $((RANDOM % ($2 - $1 + 1) + $1)); }

keys=(p l c y r f a x b 0 1 2 3 4 5 6 7 8 9 e z P L C Y R F A X B)  # all commands but Q; D below
end=$(awk -v m="$minutes" 'BEGIN {print systime() + int(m * 60)}')
width=640 height=480 actions=0 first_rss="" samples=()
while [ "$(date +%s)" -lt "$end" ]; do
  alive || break
  xdotool windowfocus "$window" 2>/dev/null || true
  case $(pick 0 17) in
    0 | 1 | 2 | 3 | 4 | 5) xdotool key "${keys[$(pick 0 $((${#keys[@]} - 1)))]}" ;;
    6 | 7 | 8 | 9 | 10 | 11) to "$(pick -5 $((width + 5)))" "$(pick -5 $((height + 5)))" && xdotool click 1 ;;
    12 | 13 | 14)
      to "$(pick 0 "$width")" "$(pick 0 "$height")" && xdotool mousedown 1
      for _ in 1 2 3 4 5 6; do to "$(pick -20 $((width + 20)))" "$(pick -20 $((height + 20)))"; done
      xdotool mouseup 1 ;;
    15 | 16)
      if [ "$(pick 0 3)" -eq 0 ]; then width=$(pick 1 40) height=$(pick 1 40); else width=$(pick 1 1500) height=$(pick 1 1100); fi
      xdotool windowsize "$window" "$width" "$height" 2>/dev/null || true ;;
    *)  # the delay on for one point only, so that the storm never waits long
      xdotool key d p && to "$(pick 0 "$width")" "$(pick 0 "$height")" && xdotool click 1 && xdotool key d ;;
  esac
  actions=$((actions + 1))
  sleep 0.0$(pick 1 9)
  if [ $((actions % 50)) -eq 0 ]; then
    samples+=("$(rss)")
    [ -n "$first_rss" ] || first_rss=${samples[-1]}
  fi
done

deaths=0
if ! alive; then
  deaths=1
  wait "$quorl_pid" && status=0 || status=$?
  echo "soak: quorl died after $actions actions (status $status)"
  tail -n 5 "$tmp/out" "$tmp/err"
  exit 1
fi

# After the storm: a small window ends whatever is still plotting; then the
# program must answer a key.
xdotool windowsize "$window" 64 48 2>/dev/null || true
sleep 1
before=$(grep -c '^Pixel delay' "$tmp/out" || true)
xdotool windowfocus "$window" key d
answered=no
for _ in $(seq 3000); do
  [ "$(grep -c '^Pixel delay' "$tmp/out" || true)" -gt "$before" ] && { answered=yes; break; }
  sleep 0.1
done
last_rss=$(rss)
echo "soak: $minutes min, $actions actions, $deaths deaths, memory first ${first_rss:-$last_rss} kB, last $last_rss kB, answered a key after the storm: $answered"
if [ "$answered" != yes ]; then
  echo "soak: no answer to a key within 300 s; where the program is:" >&2
  # The main thread, deep enough to pass the GL driver's frames and reach quorl's.
  gdb -q -batch -p "$quorl_pid" -ex 'thread apply 1 bt' 2>/dev/null | grep -E '^#' | head -n 40 >&2 || true
  exit 1
fi
# Growth: the last sample may not exceed the first by more than 32 MB.
if [ -n "$first_rss" ] && [ "$last_rss" -gt $((first_rss + 32768)) ]; then
  echo "soak: memory grew from $first_rss kB to $last_rss kB" >&2
  exit 1
fi
xdotool key q
wait "$quorl_pid" || true
