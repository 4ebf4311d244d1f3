#!/usr/bin/env bash
# The release folder: the packages named, SHA256SUMS, nothing else, and each
# package's sum right.
#   folder_test.sh FOLDER PACKAGE...
set -euo pipefail
folder=$1
shift
expected=$( (for package in "$@"; do basename "$package"; done; echo SHA256SUMS) | sort)
found=$(cd "$folder" && find . -mindepth 1 -maxdepth 1 -printf '%f\n' | sort)
if [ "$found" != "$expected" ]; then
    echo "FAIL: $folder holds"$'\n'"$found"$'\n'"instead of"$'\n'"$expected" >&2
    exit 1
fi
cd "$folder"
if [ "$(wc -l <SHA256SUMS)" != "$#" ]; then
    echo "FAIL: SHA256SUMS does not list $# packages" >&2
    exit 1
fi
sha256sum --check --strict SHA256SUMS
