#!/usr/bin/env bash
# Holds the tree to the graph of modules that DESIGN.md draws (the block
# after "```modules"): a folder's files may include only the headers of the
# folders it uses, directly or through them, and each folder's CMake target
# links exactly the targets of the folders it uses directly.
#
#   scripts/check-modules.sh [ROOT]     exit 0 when the tree follows the graph
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

declare -A uses=()   # folder -> the folders it uses directly
modules=()
in_block=0
while IFS= read -r line; do
  if [[ $line == '```modules' ]]; then in_block=1; continue; fi
  if ((in_block)) && [[ $line == '```' ]]; then break; fi
  ((in_block)) || continue
  [[ $line =~ ^([a-z_]+):(.*)$ ]] || continue
  modules+=("${BASH_REMATCH[1]}")
  uses[${BASH_REMATCH[1]}]=$(echo ${BASH_REMATCH[2]})
done <"$root/DESIGN.md"
if ((${#modules[@]} == 0)); then
  echo "DESIGN.md has no \`\`\`modules block" >&2
  exit 2
fi

is_module() { [[ -v "uses[$1]" ]]; }

# The folders a folder may reach: itself and all it uses, followed down.
reach() {
  local -A seen=()
  local todo=("$1") f u
  while ((${#todo[@]})); do
    f=${todo[0]}
    todo=("${todo[@]:1}")
    [[ -v "seen[$f]" ]] && continue
    seen[$f]=1
    for u in ${uses[$f]}; do todo+=("$u"); done
  done
  echo "${!seen[@]}"
}

# The folder whose library a CMake target name is.
target_folder() {
  case $1 in
    quorvine_assembly) echo app ;;
    quorvine_*) echo "${1#quorvine_}" ;;
  esac
}

faults=0
fault() {
  echo "$1" >&2
  faults=$((faults + 1))
}

for m in "${modules[@]}"; do
  [[ -d "$root/$m" ]] || { fault "$m/: the graph names a folder that is not there"; continue; }
  for u in ${uses[$m]}; do is_module "$u" || fault "$m uses $u, which the graph does not list"; done
  allowed=" $(reach "$m") "
  # Includes of the folder's own files.
  while IFS=: read -r file lineno text; do
    [[ $text =~ \#include\ \"([a-z_]+)/ ]] || continue
    dep=${BASH_REMATCH[1]}
    is_module "$dep" || continue
    [[ $allowed == *" $dep "* ]] || fault "${file#$root/}:$lineno includes $dep/, which $m/ does not use"
  done < <(grep -rnE '^\s*#\s*include\s+"' "$root/$m" --include='*.h' --include='*.cpp' || true)
  # Links of the folder's targets.
  linked=" "
  for t in $(find "$root/$m" -name CMakeLists.txt -exec cat {} + | tr '\n' ' ' | grep -oE 'target_link_libraries\([^)]*\)' | grep -oE 'quorvine_[a-z_]+' || true); do
    f=$(target_folder "$t")
    [[ $f == "$m" ]] && continue
    is_module "$f" || continue
    linked+="$f "
    [[ " ${uses[$m]} " == *" $f "* ]] || fault "$m/CMakeLists.txt links $t, but $m does not use $f directly"
  done
  for u in ${uses[$m]}; do
    [[ $linked == *" $u "* ]] || fault "$m uses $u, but $m/CMakeLists.txt does not link it"
  done
done

if ((faults)); then
  echo "$faults place(s) against the graph of modules in DESIGN.md" >&2
  exit 1
fi
echo "every include and link follows the graph of modules (${#modules[@]} folders)"
