#!/usr/bin/env bash
# Runs a scripted session of the game with the frame log on and prints the worst frames of each
# screen: main-thread CPU, wall time, glyphs rasterised, texture uploads, the script line that ran
# and the CPU of drawing, plus how many frames were drawn and skipped. With --log FILE it reads
# an existing frame log instead of running.
#
#   bench/frame_table.sh [--program build/tarnhold-cases] [--top N] [--backend offscreen|window]
#                        [--log FILE] [SCRIPT]
#
# SCRIPT defaults to bench/sessions/spin_and_market.txt. The run uses a fresh data directory, a
# fixed seed and a fixed clock, so two runs play the same session. --backend window needs a
# display (run it under xvfb-run).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$here/../build/tarnhold-cases"
top=3
backend=offscreen
log=""
script="$here/sessions/spin_and_market.txt"
while [ $# -gt 0 ]; do
  case "$1" in
    --program) program="$2"; shift 2 ;;
    --top) top="$2"; shift 2 ;;
    --backend) backend="$2"; shift 2 ;;
    --log) log="$2"; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) script="$1"; shift ;;
  esac
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if [ -z "$log" ]; then
  log="$work/frames.tsv"
  flag=()
  [ "$backend" = offscreen ] && flag=(--offscreen)
  "$program" "${flag[@]}" --data-dir "$work/data" --seed 7 --now 2026-12-20T10:00:00 \
    --script "$script" --frame-log "$log" > "$work/out.txt" 2>&1 || {
    echo "the session failed:" >&2
    cat "$work/out.txt" >&2
    exit 1
  }
fi

# Columns: 1 frame, 2 cpu_ms, 3 wall_ms, 4 drawn, 5 glyphs, 6 uploads, 7 screen, 8 script_line,
# 9 present_cpu_ms. The first frame (start-up's first drawing) is listed on its own.
awk -F'\t' -v top="$top" -v script="$script" '
  NR == 1 { next }
  {
    n[$7]++; drawn[$7] += $4; total++; totalDrawn += $4
    if ($2 > 16.7) over[$7]++
    rows[$7, n[$7]] = $0
    screens[$7] = 1
  }
  END {
    printf "%-28s %6s %7s %6s %8s %8s %6s %7s %9s  %s\n", "screen", "frame", "cpu_ms", "wall",
           "glyphs", "uploads", "line", "draw_ms", "frames", "over 16.7 ms"
    for (s in screens) {
      # the `top` slowest frames of this screen, by CPU
      m = n[s]
      for (i = 1; i <= m; i++) { split(rows[s, i], f, "\t"); cpu[i] = f[2] + 0; idx[i] = i }
      for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (cpu[idx[j]] > cpu[idx[i]]) {
        t = idx[i]; idx[i] = idx[j]; idx[j] = t }
      for (k = 1; k <= top && k <= m; k++) {
        split(rows[s, idx[k]], f, "\t")
        label = (k == 1) ? s : ""
        counts = (k == 1) ? sprintf("%d/%d", drawn[s], m) : ""
        overs = (k == 1) ? sprintf("%d", over[s] + 0) : ""
        printf "%-28s %6d %7.2f %6.1f %8d %8d %6d %7.2f %9s  %s\n", label, f[1], f[2], f[3],
               f[5], f[6], f[8], f[9], counts, overs
      }
      delete cpu; delete idx
    }
    printf "\n%d frames, %d drawn, %d skipped as unchanged\n", total, totalDrawn,
           total - totalDrawn
  }' "$log"
