#!/usr/bin/env bash
# Records what the whole program plays during a scripted session (the window backend under
# xvfb-run, SDL's disk audio driver writing the device's 32-bit float stereo stream to a file) and
# counts the gaps of silence in it: runs of at least --min-ms milliseconds in which both channels
# are exactly zero, after the first sound and before the last. Prints one line per gap and a
# summary line "gaps N longest_ms X recorded_s Y sound_from_s Z peak P" (P: the loudest sample of
# the left channel, so a silent recording shows).
#
#   bench/music_gaps.sh [--program build/tarnhold-cases] [--min-ms 5] [--runs N] [SCRIPT]
#
# SCRIPT defaults to bench/sessions/fresh_start.txt (accept, collect day 1, 4.4 s). Each run uses a
# fresh data directory, a fixed seed and a fixed clock.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$here/../build/tarnhold-cases"
minMs=5
runs=1
script="$here/sessions/fresh_start.txt"
while [ $# -gt 0 ]; do
  case "$1" in
    --program) program="$2"; shift 2 ;;
    --min-ms) minMs="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) script="$1"; shift ;;
  esac
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
total=0
for run in $(seq 1 "$runs"); do
  rm -rf "$work/data" "$work/out.raw"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$program" --data-dir "$work/data" --seed 7 --now 2026-12-20T10:00:00 \
    --script "$script" > "$work/log.txt" 2>&1 || {
    echo "the session failed:" >&2
    cat "$work/log.txt" >&2
    exit 1
  }
  [ -s "$work/out.raw" ] || { echo "nothing was recorded (no disk audio device?)" >&2; exit 1; }
  # Two floats (left, right) a line; 48,000 frames a second.
  result="$(od -An -v -f -w8 "$work/out.raw" | awk -v minFrames="$((minMs * 48))" -v run="$run" '
    { silent = ($1 == 0 && $2 == 0); a = $1 < 0 ? -$1 : $1; if (a > peak) peak = a }
    !started { if (!silent) { started = 1; first = NR } next }
    silent { if (runLength == 0) from = NR; runLength++; next }
    {
      if (runLength >= minFrames) {
        gaps++
        ms = runLength / 48.0
        if (ms > longest) longest = ms
        printf "run %d: gap of %.1f ms at %.3f s\n", run, ms, from / 48000.0
      }
      runLength = 0
    }
    END {
      printf "gaps %d longest_ms %.1f recorded_s %.2f sound_from_s %.3f peak %.3f\n", gaps, longest,
             NR / 48000.0, first / 48000.0, peak
    }')"
  echo "$result"
  n="$(echo "$result" | awk '/^gaps/ {print $2}')"
  total=$((total + n))
done
echo "total gaps over $runs run(s): $total"
