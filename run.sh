#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVINE_GUI=ON -DQUORVINE_SANITIZE=OFF
cmake --build build -j "$(nproc)"

if [[ -x build/app/quorvine ]]; then
  exec build/app/quorvine "$@"
fi
exec build/tools/engine_tool/quorvine-engine help
