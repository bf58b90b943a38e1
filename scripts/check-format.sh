#!/usr/bin/env bash
# Checks that every C++ file of the tree follows .clang-format.
#
#   scripts/check-format.sh [ROOT]        exit 0 when every file follows it
#   scripts/check-format.sh --fix [ROOT]  rewrites the files that do not
set -euo pipefail
fix=0
if [[ ${1:-} == --fix ]]; then
  fix=1
  shift
fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 77
fi
cd "$root"
mapfile -t files < <(find app bench computer engine game kit online records shell tests tools \
  \( -name '*.cpp' -o -name '*.h' \) -type f | sort)
if ((fix)); then
  clang-format -i --style=file "${files[@]}"
  exit 0
fi
# One run over every file: its errors name the files that differ.
if report=$(clang-format --style=file --dry-run --Werror "${files[@]}" 2>&1); then
  echo "${#files[@]} files follow .clang-format"
  exit 0
fi
mapfile -t bad < <(grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u)
if ((${#bad[@]} == 0)); then
  echo "$report" >&2
  echo "clang-format failed" >&2
  exit 1
fi
printf '%s\n' "${bad[@]}" >&2
echo "${#bad[@]} file(s) do not follow .clang-format (scripts/check-format.sh --fix rewrites them)" >&2
exit 1
