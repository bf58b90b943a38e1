# The configuration of the build folders, sourced by ./run.sh and ./test.sh:
# the program that ./run.sh builds in build/ is the one that ./test.sh
# later completes there, so nothing is built twice.
#
#   configure_build DIR [CMAKE OPTION]...   configures DIR (warnings are
#                                           errors, Qt's and GoogleTest's
#                                           headers precompiled)
#   release_options                         the options of build/

configure_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DQUORVINE_GUI=ON -DQUORVINE_WERROR=ON -DQUORVINE_PCH=ON "$@"
}

# shellcheck disable=SC2034
release_options=(-DCMAKE_BUILD_TYPE=Release -DQUORVINE_SANITIZE=OFF -DQUORVINE_TSAN=OFF)
