#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it.
#
#   ./run.sh [ARGS]             the game
#   ./run.sh --online [ARGS]    online play on this machine: a local MariaDB
#                               server, the database and Gateway.dat are made
#                               ready, then the game starts with ARGS and
#                               "-Online" (./run.sh --online -NoMutex starts
#                               a second copy on the same server)
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVINE_GUI=ON -DQUORVINE_SANITIZE=OFF -DQUORVINE_WERROR=OFF
cmake --build build -j "$(nproc)"

if [[ "${1:-}" == "--online" ]]; then
  shift
  port=$(./scripts/local-online.sh)
  export MYSQL_TCP_PORT=$port
  exec build/app/quorvine "$@" -Online
fi
if [[ -x build/app/quorvine ]]; then
  exec build/app/quorvine "$@"
fi
exec build/tools/engine_tool/quorvine-engine help
