#!/usr/bin/env bash
# Installs what is needed, builds and runs the tests. Without options it does
# what CI does: every test in a release build and in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, and the tests that run
# threads in a build with ThreadSanitizer. ./test.sh --help tells the options.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  cat <<'EOF'
Usage: ./test.sh [--build NAME]... [--label LABEL]... [--help]

  --build NAME    build and test only this build (repeatable):
                    release   build/            Release, every test
                    sanitize  build-sanitize/   Debug, AddressSanitizer and UBSan, all but the
                                                cluster and the Debian package
                    thread    build-thread/     ThreadSanitizer (-O2, line tables), the tests that run threads
                  default: all three
  --label LABEL   run only the tests of this ctest label (repeatable) and
                  build only what they need:
                    unit      no window, no server: engine, computer, records, tools
                    window    Qt's windows on the offscreen platform
                    server    the throwaway MariaDB server, the link and its reconnect
                    cluster   the Galera cluster (release build only)
                    package   the installed copy and the Debian package
                  default: every label
  --help          this text

Warnings are errors in these builds (QUORVINE_WERROR=ON).
EOF
}

builds=()
labels=()
while (($#)); do
  case "$1" in
    --build)
      [[ $# -ge 2 ]] || { usage >&2; exit 2; }
      case "$2" in release | sanitize | thread) builds+=("$2") ;; *) echo "Unknown build: $2" >&2; exit 2 ;; esac
      shift 2 ;;
    --label)
      [[ $# -ge 2 ]] || { usage >&2; exit 2; }
      case "$2" in unit | window | server | cluster | package) labels+=("$2") ;; *) echo "Unknown label: $2" >&2; exit 2 ;; esac
      shift 2 ;;
    --help | -h) usage; exit 0 ;;
    *) echo "Unknown option: $1" >&2; usage >&2; exit 2 ;;
  esac
done
((${#builds[@]})) || builds=(release sanitize thread)

./scripts/install-deps.sh

jobs=$(nproc)
# Most of the server's tests wait on the server or on a timeout: more of
# them at once than there are cores keeps the cores busy.
test_jobs=$((2 * jobs + 2))
export QT_QPA_PLATFORM=offscreen

# The tests start throwaway MariaDB servers (and a Galera cluster of three)
# in the build folders and stop them themselves; should ctest be interrupted, they are stopped here.
stop_test_servers() {
  local dir
  for dir in build*/test-db build*/reconnect-db*; do
    [[ -d "$dir" ]] && ./scripts/db-server.sh stop "$dir" || true
  done
  [[ -d build/cluster-db ]] && ./scripts/db-cluster.sh stop build/cluster-db || true
}
trap stop_test_servers EXIT

has_label() {
  local l
  ((${#labels[@]})) || return 0
  for l in "${labels[@]}"; do [[ "$l" == "$1" ]] && return 0; done
  return 1
}

# ctest's -L takes a regular expression: the chosen labels as a union.
label_args=()
if ((${#labels[@]})); then
  label_args=(-L "^($(IFS='|'; echo "${labels[*]}"))\$")
fi

# What the chosen labels need built: everything for the packages (they
# install the whole build), else one target per label (tests/CMakeLists.txt).
targets_for_labels() {
  if ! ((${#labels[@]})) || has_label package; then return; fi
  echo --target "${labels[@]/#/tests_}"
}

# shellcheck source=scripts/build-options.sh
source scripts/build-options.sh
configure() { configure_build "$@"; }

run_release() {
  configure build "${release_options[@]}"
  # shellcheck disable=SC2046
  cmake --build build -j "$jobs" $(targets_for_labels)
  ctest --test-dir build --output-on-failure -j "$test_jobs" "${label_args[@]}"
}

run_sanitize() {
  configure build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUORVINE_SANITIZE=ON -DQUORVINE_TSAN=OFF -DQUORVINE_BENCH=OFF
  # shellcheck disable=SC2046
  cmake --build build-sanitize -j "$jobs" $(targets_for_labels)
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$test_jobs" "${label_args[@]}"
}

# The tests that run threads: the computer's search on a worker thread, the
# referee's slots of password checks, the server link's statement thread
# and its reconnect, driven from the windows.
# Qt and MariaDB's client are not built with ThreadSanitizer: reports of the
# copies and frees their own code makes are left out
# (ignore_noninstrumented_modules), what else it cannot see inside them is
# suppressed in tests/thread-sanitizer.supp, and only there. The tests start
# servers through QProcess, whose child runs after a fork of a program with
# threads (die_after_fork=0).
run_thread() {
  local targets=() regex=()
  if has_label unit; then
    targets+=(computer_tests local_game_tests referee_tests)
    regex+=('Search\.' 'ComputerTurnClass\.' 'RefereeSlots\.' 'RefereeFuzz\.PasswordChecksOnManyThreads')
  fi
  if has_label window; then targets+=(game_tests); regex+=('ComputerTurn\.'); fi
  if has_label server; then
    targets+=(link_tests online_tests)
    regex+=('ReconnectTest\.' 'ReconnectDialog\.' 'ServerLossTest\.' 'TwoClientsTest\.')
  fi
  ((${#targets[@]})) || return 0
  configure build-thread -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    -DQUORVINE_SANITIZE=OFF -DQUORVINE_TSAN=ON -DQUORVINE_BENCH=OFF
  cmake --build build-thread -j "$jobs" --target "${targets[@]}"
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1 die_after_fork=0 suppressions=$PWD/tests/thread-sanitizer.supp" \
    ctest --test-dir build-thread --output-on-failure -j "$test_jobs" -R "^($(IFS='|'; echo "${regex[*]}"))"
}

for b in "${builds[@]}"; do
  "run_$b"
done
