#!/usr/bin/env bash
# CPU of the windowed game under Xvfb on a still screen (bench/sessions/idle.txt: 10 s of nothing)
# and, as the yardstick, while something moves (bench/sessions/spin.txt: 5 s of a spinning
# strip), for one or more builds side by side, alternating, several rounds. Prints the process's
# CPU (all its threads, the GL driver's included) as a share of one core over each stretch.
#
#   bench/idle_cpu.sh [--rounds N] PROGRAM [PROGRAM...]
#
# Needs xvfb-run (Debian package xvfb). Example, the branch against a copy of an older build:
#   bench/idle_cpu.sh build/tarnhold-cases /tmp/old-tarnhold-cases
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
rounds=3
programs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) programs+=("$(realpath "$1")"); shift ;;
  esac
done
[ ${#programs[@]} -gt 0 ] || { echo "give at least one program" >&2; exit 2; }
command -v xvfb-run > /dev/null || { echo "xvfb-run is not installed" >&2; exit 1; }
tick=$(getconf CLK_TCK)

# Runs PROGRAM with SCRIPT in a fresh directory under Xvfb; prints the CPU share between the
# moments the script writes begin.json and end.json.
measure() {
  local program="$1" script="$2" dir
  dir="$(mktemp -d)"
  (cd "$dir" && SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x1024x24' \
     "$program" --data-dir "$dir/data" --seed 7 --now 2026-12-20T10:00:00 \
     --script "$script" > "$dir/log.txt" 2>&1) &
  local runner=$!
  local pid="" c0="" t0="" c1="" t1=""
  while kill -0 "$runner" 2> /dev/null; do
    if [ -z "$pid" ]; then pid="$(pgrep -n -f "^$program --data-dir $dir/data" || true)"; fi
    if [ -n "$pid" ] && [ -z "$c0" ] && [ -f "$dir/begin.json" ]; then
      c0=$(awk '{print $14 + $15}' "/proc/$pid/stat"); t0=$(date +%s.%N)
    fi
    if [ -n "$pid" ] && [ -n "$c0" ] && [ -z "$c1" ] && [ -f "$dir/end.json" ]; then
      c1=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2> /dev/null || echo ""); t1=$(date +%s.%N)
    fi
    sleep 0.005
  done
  wait "$runner" || true
  rm -rf "$dir"
  if [ -z "$c1" ]; then echo "n/a"; return; fi
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$tick" \
    'BEGIN { printf "%.1f", 100 * (c1 - c0) / hz / (t1 - t0) }'
}

printf "%-6s %-44s %12s %12s\n" round program "idle %core" "spin %core"
for r in $(seq 1 "$rounds"); do
  for p in "${programs[@]}"; do
    idle=$(measure "$p" "$here/sessions/idle.txt")
    spin=$(measure "$p" "$here/sessions/spin.txt")
    printf "%-6s %-44s %12s %12s\n" "$r" "$p" "$idle" "$spin"
  done
done
