#!/usr/bin/env bash
# Installs everything Quorvane's build, tool and tests need on Debian 12 (as root).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends \
    g++ cmake ninja-build googletest libgtest-dev libbenchmark-dev \
    libcli11-dev nlohmann-json3-dev >/dev/null
