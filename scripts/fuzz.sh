#!/usr/bin/env bash
# Runs every libFuzzer target of the `fuzz` build for a while, each on a
# scratch copy of its seed corpus (fuzz/corpus/<name>/), several at once.
#   scripts/fuzz.sh            15 seconds each (what CI runs)
#   scripts/fuzz.sh 3600       a long run
#   scripts/fuzz.sh 600 telnet one target
# Build first: cmake --preset fuzz && cmake --build --preset fuzz
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-15}
only=${2:-}
bin=build/fuzz/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shopt -s nullglob
targets=()
for t in "$bin"/*_fuzz; do
  name=$(basename "$t" _fuzz)
  [ -z "$only" ] || [ "$name" = "$only" ] && targets+=("$name")
done

run_one() {
  local name=$1 corpus="$work/$1"
  mkdir -p "$corpus" "$work/$1.art"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
  if "$bin/${name}_fuzz" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$work/$1.art/" "$corpus" >"$work/$name.log" 2>&1; then
    echo "fuzz $name: ok ($(ls "$corpus" | wc -l) inputs)"
  else
    echo "fuzz $name: FAILED"
    tail -n 40 "$work/$name.log"
    for a in "$work/$1.art"/*; do echo "  input: $(od -An -tx1 "$a" | head -c 600)"; done
    return 1
  fi
}

passed=0 failed=0 running=0
pids=() names=()
for name in "${targets[@]}"; do
  run_one "$name" & pids+=($!) names+=("$name")
  running=$((running + 1))
  if [ "$running" -ge "$(nproc)" ]; then wait -n || true; running=$((running - 1)); fi
done
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done
echo "Fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
