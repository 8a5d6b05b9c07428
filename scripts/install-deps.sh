#!/usr/bin/env bash
# Installs everything the five builds and their tests need on Debian 12.
# Safe to run again: apt skips what is there, the binfmt entry is only added when missing.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi

$SUDO dpkg --add-architecture i386
# bookworm-backports carries the qemu whose i386 emulation is fast enough for wine32.
# The stanza is derived from the machine's own Debian source, so no mirror is named here.
src=/etc/apt/sources.list.d/bookworm-backports.sources
if [ ! -e "$src" ] && [ -e /etc/apt/sources.list.d/debian.sources ]; then
  awk 'BEGIN{RS="";ORS="\n\n"} NR==1' /etc/apt/sources.list.d/debian.sources \
    | sed 's/^Suites:.*/Suites: bookworm-backports/' | $SUDO tee "$src" >/dev/null
fi

$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends \
  cmake make g++ googletest libgtest-dev libgmock-dev libbenchmark-dev \
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix \
  g++-arm-linux-gnueabihf \
  wine wine64 \
  python3 python3-pyte tmux clang
$SUDO apt-get install -y -q --no-install-recommends qemu-user/bookworm-backports \
  || $SUDO apt-get install -y -q --no-install-recommends qemu-user
$SUDO apt-get install -y -q --no-install-recommends wine32:i386 || echo "install-deps: wine32 not available; Win32 tests will be skipped"

# This kernel may refuse 32-bit x86 ELF binaries; wine32 then runs through qemu-i386.
if [ -x /usr/lib/wine/wine ] && ! /usr/lib/wine/wine --version >/dev/null 2>&1 && [ -x /usr/bin/qemu-i386 ]; then
  mountpoint -q /proc/sys/fs/binfmt_misc || $SUDO mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc || true
  if [ -w /proc/sys/fs/binfmt_misc/register ] || [ -n "$SUDO" ]; then
    [ -e /proc/sys/fs/binfmt_misc/qemu-i386 ] && echo -1 | $SUDO tee /proc/sys/fs/binfmt_misc/qemu-i386 >/dev/null
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386:F' \
      | $SUDO tee /proc/sys/fs/binfmt_misc/register >/dev/null || true
  fi
fi
