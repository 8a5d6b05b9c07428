#!/usr/bin/env bash
# Installs what the builds need, then configures, builds and tests every
# target: linux, linux-asan, rpi (under qemu-arm), win64 (under wine64) and
# win32 (under 32-bit wine through qemu-i386), and runs the fuzz targets
# briefly (TX_FUZZ_SECONDS each, 15 by default). Safe to run again.
#   scripts/test-all.sh            all five builds and the fuzz run
#   scripts/test-all.sh linux rpi  just these
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${TX_SKIP_INSTALL:-0}" != 1 ]; then
  scripts/install-deps.sh
fi

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(linux linux-asan fuzz rpi win64 win32)
jobs=$(nproc)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX="$PWD/build/wineprefix"

wine_up() {
  # Start the wine server and its services detached, before ctest: services
  # started by the first test would otherwise hold ctest's output pipe open.
  mkdir -p "$WINEPREFIX"
  wineserver -p
  /usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1 || true
}
wine_down() { wineserver -k 2>/dev/null || true; }

win32_runs() {
  [ -x /usr/lib/wine/wine ] || return 1
  local probe=build/win32/bin/core_tests.exe
  [ -e "$probe" ] && timeout 120 /usr/lib/wine/wine "$probe" --gtest_list_tests >/dev/null 2>&1
}

failed=()
notrun=()
for p in "${presets[@]}"; do
  echo "=== $p: configure and build"
  if ! { cmake --preset "$p" >"build-$p.log" 2>&1 && cmake --build --preset "$p" -j "$jobs" >>"build-$p.log" 2>&1; }; then
    tail -n 60 "build-$p.log"
    failed+=("$p (build)")
    continue
  fi
  rm -f "build-$p.log"
  case "$p" in
    win64) wine_up ;;
    win32)
      wine_up
      if ! win32_runs; then
        echo "=== win32: built, but 32-bit wine cannot run on this machine: its tests were NOT run"
        notrun+=(win32)
        wine_down
        continue
      fi ;;
  esac
  echo "=== $p: test"
  if [ "$p" = fuzz ]; then
    scripts/fuzz.sh "${TX_FUZZ_SECONDS:-15}" || failed+=("$p")
    continue
  fi
  if ! ctest --preset "$p" -j "$jobs"; then failed+=("$p"); fi
  case "$p" in win64|win32) wine_down ;; esac
done

echo
[ ${#notrun[@]} -eq 0 ] || echo "Built without running tests: ${notrun[*]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "All builds passed: ${presets[*]}"
