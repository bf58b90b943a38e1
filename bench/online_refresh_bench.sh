#!/usr/bin/env bash
# The window's refresh cycle against a real server, by hand (never in
# ctest): starts a private MariaDB server in BUILD/bench-db, runs
# online_refresh_bench against it and stops it again, also when the bench
# fails. Needs a build with -DQUORVINE_BENCH=ON.
#
#   bench/online_refresh_bench.sh [BUILD] [benchmark options...]
#
# BUILD defaults to build/; QUORVINE_DB_MODE=secure benches a secure
# database (open by default).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
[[ $# -gt 0 ]] && shift
bench=$build/bench/online_refresh_bench
[[ -x "$bench" ]] || { echo "no $bench: build the target online_refresh_bench (QUORVINE_BENCH=ON)" >&2; exit 2; }
dir=$build/bench-db
"$here/scripts/db-server.sh" start "$dir"
trap '"$here/scripts/db-server.sh" stop "$dir"' EXIT
QUORVINE_BENCH_DB_DIR=$dir "$bench" "$@"
