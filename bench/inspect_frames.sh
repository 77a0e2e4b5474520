#!/usr/bin/env bash
# The frame times of the inspection view with stickers: imports bench/sessions/
# inspect_stickers.save.json into a fresh data directory, plays bench/sessions/inspect_stickers.txt
# with the frame log on (offscreen, fixed seed and clock) and prints the slowest frame of each
# step (main-thread CPU ms; frame 0, the start-up's first drawing, is left out), then the table of
# bench/frame_table.sh. The steps are the comments of the session script.
#
#   bench/inspect_frames.sh [--program build/tarnhold-cases] [--runs N]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$here/../build/tarnhold-cases"
runs=1
while [ $# -gt 0 ]; do
  case "$1" in
    --program) program="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
now=2026-12-20T10:00:00
for run in $(seq 1 "$runs"); do
  rm -rf "$work/data"
  "$program" --headless --data-dir "$work/data" --now "$now" \
    --import-save "$here/sessions/inspect_stickers.save.json" > /dev/null
  "$program" --offscreen --data-dir "$work/data" --seed 7 --now "$now" \
    --script "$here/sessions/inspect_stickers.txt" --frame-log "$work/frames$run.tsv" \
    > "$work/out.txt" 2>&1 || { echo "the session failed:" >&2; cat "$work/out.txt" >&2; exit 1; }
  # Each frame counts towards the step named by the last comment above its script line.
  awk -F'\t' -v run="$run" '
    FNR == NR {
      # The comments before the first command describe the session, not a step.
      if ($0 ~ /^#/) { if (started && $0 ~ /^# /) step = substr($0, 3) }
      else if ($0 != "") { started = 1; if (step != "") stepOf[FNR] = step }
      next
    }
    FNR > 2 {
      g = ($8 + 0) in stepOf ? stepOf[$8 + 0] : "(the inventory, before the first step)"
      if (!(g in worst)) order[++steps] = g
      if ($2 > worst[g]) worst[g] = $2
      if ($2 > 16.7) over++
    }
    END {
      printf "run %d (slowest frame, main-thread CPU ms; frames over 16.7 ms: %d)\n", run, over + 0
      for (k = 1; k <= steps; k++) printf "  %-45s %6.2f\n", order[k], worst[order[k]]
    }' "$here/sessions/inspect_stickers.txt" "$work/frames$run.tsv"
done
echo
"$here/frame_table.sh" --log "$work/frames$runs.tsv"
