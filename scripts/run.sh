#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$root/scripts/setup.sh"
configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQXMOK_TESTS=OFF
cmake --build "$root/build" --target qxmok -j "$jobs"
exec "$root/build/src/qxmok" "$@"
