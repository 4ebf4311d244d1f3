#!/usr/bin/env bash
# Builds Quorvane and opens it: until the window exists, the headless front end
# shows the results of the hit the window opens with.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target quorvane-cli
./build/cli/quorvane-cli
