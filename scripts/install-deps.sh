#!/usr/bin/env bash
# Installs everything Quorvane's build, tool and tests need on Debian 12 (as root):
# the Linux toolchain and libraries, the mingw-w64 cross toolchain and wine for
# the Windows build, FLTK and a condensed font for the portable window, clang
# for the fuzzers, a virtual X display with xdotool and ImageMagick for the
# window tests, python3 for the check of the flight picture, for the web
# page emscripten, fonttools (its font), Chromium and, from npm, the
# playwright-core its tests drive Chromium with, and the tools that make and
# check the packages (help2man, dpkg-dev, nsis, lintian, desktop-file-utils,
# man-db).
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends \
    g++ cmake ninja-build googletest libgtest-dev libbenchmark-dev \
    libcli11-dev nlohmann-json3-dev \
    g++-mingw-w64-x86-64-posix wine wine64 fonts-wine \
    libfltk1.3-dev libxcursor-dev libxinerama-dev libxft-dev fonts-dejavu-extra \
    clang libclang-rt-14-dev \
    xvfb xauth xdotool imagemagick python3 \
    emscripten nodejs fonttools chromium \
    help2man dpkg-dev nsis lintian desktop-file-utils man-db >/dev/null
# Node's own npm where the machine's Node.js came without it.
if ! command -v npm >/dev/null; then
    apt-get install -y -qq --no-install-recommends npm >/dev/null
fi
# The versions the lockfile pins, nothing else.
npm ci --prefix tests/page --no-audit --no-fund --loglevel=error
