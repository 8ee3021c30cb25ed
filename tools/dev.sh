#!/usr/bin/env bash
# One entry point for a new machine: installs what is missing, builds, then runs the house or
# the tests.
#   tools/dev.sh run [PRESET] [-- lavira options]   build (release) and open the house
#   tools/dev.sh test [PRESET]                     build (debug) and run every test
#   tools/dev.sh build PRESET                      build only (CI's second compiler: clang)
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
          nlohmann-json3-dev libphysfs-dev libbackward-cpp-dev libgtest-dev libgmock-dev
          libbenchmark-dev liblz4-dev fonts-dejavu-core)

# The clang preset needs the compiler (and its sanitizer and fuzzer runtimes).
with_compiler() {
  case "$1" in clang*) PACKAGES+=(clang libclang-rt-14-dev) ;; esac
}

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

cmd="${1:-run}"
shift || true
case "$cmd" in
  run)
    preset="release"
    if [ $# -gt 0 ] && [ "$1" != "--" ]; then preset="$1"; shift; fi
    [ "${1:-}" = "--" ] && shift
    with_compiler "$preset"
    install_missing
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --target lavira
    exec "build/$preset/src/lavira" "$@"
    ;;
  test)
    preset="${1:-debug}"
    with_compiler "$preset"
    install_missing
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
    ;;
  build)
    preset="${1:?a preset}"
    with_compiler "$preset"
    install_missing
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ;;
  *)
    echo "usage: tools/dev.sh run [PRESET] [-- lavira options] | tools/dev.sh test [PRESET] | tools/dev.sh build PRESET" >&2
    exit 2
    ;;
esac
