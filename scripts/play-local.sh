#!/usr/bin/env bash
# Builds the door and starts it in local mode on this terminal, the way a
# sysop tries it before putting it on the BBS. Safe to run again: packages
# are installed only when missing, the build is incremental, and the door's
# files (settings, scores, keys) stay in its data directory between runs.
#   scripts/play-local.sh                 asks for a name
#   scripts/play-local.sh -PYour_Name     plays as "Your Name"
#   TUMBRIX_HOME=./play scripts/play-local.sh   another data directory
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive

need=()
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v make >/dev/null 2>&1 || need+=(make)
command -v g++ >/dev/null 2>&1 || need+=(g++)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${need[@]}"
fi

# The linux preset, in a build directory of its own without tests and
# benchmarks, so it needs nothing beyond the compiler and leaves the
# developer's build/linux alone.
build=build/play
cmake --preset linux -B "$build" -DTX_TESTS=OFF -DTX_BENCH=OFF >/dev/null
cmake --build "$build" --target tumbrix -j"$(nproc)"

# The door keeps its files beside its executable.
home="${TUMBRIX_HOME:-$HOME/.tumbrix}"
mkdir -p "$home"
cp -f "$build/bin/tumbrix" "$home/tumbrix.new"
mv -f "$home/tumbrix.new" "$home/tumbrix"

# The door speaks CP437, as BBS callers' terminals do; a UTF-8 terminal gets
# its output converted (-U).
utf8=()
case "$(locale charmap 2>/dev/null)" in UTF-8|utf8) utf8=(-U) ;; esac

echo "Data directory: $home"
cd "$home"
exec ./tumbrix -L "${utf8[@]}" "$@"
