#!/usr/bin/env bash
# Builds and runs every test: the Linux build, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, the Windows build with its
# suite and the dialog's tests under wine, the WebAssembly build with its
# suite under node and the page's tests in headless Chromium, a short run of
# every fuzz target, then every package of a release, each tested as its
# users get it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --workflow --preset default
cmake --workflow --preset sanitize
cmake --workflow --preset windows
cmake --workflow --preset web
cmake --workflow --preset fuzz
cmake --workflow --preset release
