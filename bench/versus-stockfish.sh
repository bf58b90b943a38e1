#!/bin/bash
# Quorvine's engine beside Stockfish on this machine, in one run:
#   perft  the start position to depth 5 (Quorvine under rule set 4, the
#          game's rules), leaves per second: Quorvine's engine tool timed
#          around the whole process, Stockfish's `go perft 5` from the
#          command to its answer in one running engine;
#   bench  nodes per second: `quorvine-engine bench` (its default depth)
#          and Stockfish's `bench` (one thread, its defaults);
# each the best of three runs, and the ratios, Quorvine's over Stockfish's.
#
#   bench/versus-stockfish.sh [BUILD_DIR]     (default: build; a release build)
#
# QUORVINE_STOCKFISH names the Stockfish program (default: stockfish on the
# path, else /usr/games/stockfish, where Debian's package puts it).
# QUORVINE_VERSUS_RUNS changes the number of runs (default 3).
set -euo pipefail

build=${1:-build}
engine=$build/tools/engine_tool/quorvine-engine
stockfish=${QUORVINE_STOCKFISH:-$(command -v stockfish || echo /usr/games/stockfish)}
runs=${QUORVINE_VERSUS_RUNS:-3}
# The longest a single answer of either program may take.
deadline_s=300

[[ -x $engine ]] || { echo "versus-stockfish: no $engine (build the target quorvine-engine)" >&2; exit 2; }
[[ -x $stockfish ]] || { echo "versus-stockfish: no Stockfish at '$stockfish' (apt-get install stockfish)" >&2; exit 2; }

now_us() {
  local t=$EPOCHREALTIME
  echo $((10#${t//[.,]/}))
}

# The larger of two numbers.
larger() { awk -v a="$1" -v b="$2" 'BEGIN { print (a > b ? a : b) }'; }

# Leaves per second of one perft run of Quorvine's engine tool.
quorvine_perft_rate() {
  local start end nodes
  start=$(now_us)
  nodes=$(timeout "$deadline_s" "$engine" perft --startpos --rules 4 --depth 5 | awk '$1 == "nodes" { print $2 }')
  end=$(now_us)
  awk -v n="$nodes" -v us=$((end - start)) 'BEGIN { printf "%.0f\n", n * 1e6 / us }'
}

# Nodes per second of one run of Quorvine's bench.
quorvine_bench_nps() {
  timeout "$deadline_s" "$engine" bench | awk '$1 == "nps" { print $2 }'
}

# Nodes per second of one run of Stockfish's bench (it reports on stderr).
stockfish_bench_nps() {
  timeout "$deadline_s" "$stockfish" bench 2>&1 >/dev/null | awk -F: '/^Nodes\/second/ { gsub(/ /, "", $2); print $2 }'
}

# Reads the engine's lines until one starts with $1; fails after the deadline.
stockfish_wait_for() {
  local line
  while IFS= read -r -t "$deadline_s" line <&"${SF[0]}"; do
    if [[ $line == "$1"* ]]; then
      echo "$line"
      return 0
    fi
  done
  echo "versus-stockfish: Stockfish did not answer '$1' in time" >&2
  return 1
}

# Leaves per second of each of $runs perft runs of one Stockfish, one a line.
stockfish_perft_rates() {
  local i start end answer
  coproc SF { exec "$stockfish"; }
  echo uci >&"${SF[1]}"
  stockfish_wait_for uciok >/dev/null
  for ((i = 0; i < runs; i++)); do
    echo isready >&"${SF[1]}"
    stockfish_wait_for readyok >/dev/null
    start=$(now_us)
    echo "go perft 5" >&"${SF[1]}"
    answer=$(stockfish_wait_for "Nodes searched")
    end=$(now_us)
    awk -v n="${answer##*:}" -v us=$((end - start)) 'BEGIN { printf "%.0f\n", n * 1e6 / us }'
  done
  echo quit >&"${SF[1]}"
  wait "$SF_PID" || true
}

our_perft=0 their_perft=0 our_bench=0 their_bench=0
for ((run = 1; run <= runs; run++)); do
  rate=$(quorvine_perft_rate)
  echo "run $run: Quorvine perft $rate leaves/s" >&2
  our_perft=$(larger "$our_perft" "$rate")
done
while read -r rate; do
  echo "Stockfish perft $rate leaves/s" >&2
  their_perft=$(larger "$their_perft" "$rate")
done < <(stockfish_perft_rates)
for ((run = 1; run <= runs; run++)); do
  nps=$(quorvine_bench_nps)
  echo "run $run: Quorvine bench $nps nodes/s" >&2
  our_bench=$(larger "$our_bench" "$nps")
  nps=$(stockfish_bench_nps)
  echo "run $run: Stockfish bench $nps nodes/s" >&2
  their_bench=$(larger "$their_bench" "$nps")
done

awk -v op="$our_perft" -v tp="$their_perft" -v ob="$our_bench" -v tb="$their_bench" -v runs="$runs" 'BEGIN {
  printf "best of %d runs     %14s %14s %8s\n", runs, "Quorvine", "Stockfish", "ratio"
  printf "perft 5, leaves/s   %14d %14d %8.2f\n", op, tp, op / tp
  printf "bench, nodes/s      %14d %14d %8.2f\n", ob, tb, ob / tb
}'
