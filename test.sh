#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: once in a
# release build, once with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# The tests start throwaway MariaDB servers (and a Galera cluster of three)
# in the build folders and stop them themselves; should ctest be interrupted, they are stopped here.
stop_test_servers() {
  local dir
  for dir in build/test-db build/reconnect-db build-sanitize/test-db build-sanitize/reconnect-db; do
    [[ -d "$dir" ]] && ./scripts/db-server.sh stop "$dir" || true
  done
  [[ -d build/cluster-db ]] && ./scripts/db-cluster.sh stop build/cluster-db || true
}
trap stop_test_servers EXIT

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVINE_GUI=ON -DQUORVINE_SANITIZE=OFF
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVINE_GUI=ON -DQUORVINE_SANITIZE=ON -DQUORVINE_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
