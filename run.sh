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

# Only what the game needs: the program with its pictures, texts and guide
# (and for online play the writer of Gateway.dat and the server's referee
# plugin), in build/ as ./test.sh
# configures it, which builds the rest there later.
# shellcheck source=scripts/build-options.sh
source scripts/build-options.sh
configure_build build "${release_options[@]}"
targets=(quorvine)
if [[ "${1:-}" == "--online" ]]; then targets+=(quorvine-gateway quorvine_referee); fi
cmake --build build -j "$(nproc)" --target "${targets[@]}"

if [[ "${1:-}" == "--online" ]]; then
  shift
  port=$(./scripts/local-online.sh)
  export MYSQL_TCP_PORT=$port
  exec build/app/quorvine "$@" -Online
fi
exec build/app/quorvine "$@"
