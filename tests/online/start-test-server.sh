#!/usr/bin/env bash
# Starts the tests' throwaway server in DIR (scripts/db-server.sh) and
# prepares what each test's database is set up from, so that a test pays
# for one client's run instead of the whole set-up script's:
#
#   start-test-server.sh DIR GATEWAY_TOOL
#
# DIR/setup-open.sql and DIR/setup-secure.sql: the statements of
# scripts/db-setup.sh --statements-only for a new database and account
# named qvsetuptemplate, which a test replaces by its own name. The name
# data of the secure one is copied from the secure database qv_names,
# set up here; the password of every such account is the one in
# DIR/names-gateway.dat, a new one at every start.
set -euo pipefail

dir=$1
tool=$2
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)

"$scripts/db-server.sh" start "$dir"
socket=$(sed -n 's/^SOCKET=//p' "$dir/server.env")

QUORVINE_DB_PASSWORD=$(head -c 24 /dev/urandom | base64 | tr -d '/+=\n')
export QUORVINE_DB_PASSWORD
rm -f "$dir"/setup-*.sql
"$scripts/db-setup.sh" --socket "$socket" --database qv_names --user qv_names --gateway "$dir/names-gateway.dat" \
  --tool "$tool" --mode secure
for mode in open secure; do
  "$scripts/db-setup.sh" --database qvsetuptemplate --user qvsetuptemplate --tool "$tool" --mode "$mode" \
    --names-from qv_names --statements-only >"$dir/setup-$mode.sql.part"
  mv "$dir/setup-$mode.sql.part" "$dir/setup-$mode.sql"
done
