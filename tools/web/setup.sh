#!/usr/bin/env bash
# Installs the Debian packages the browser build and its test need, when they are missing:
# emscripten, the host tools that build the libraries from Debian's sources (apt-get source,
# CMake, SQLite's tclsh), the header-only libraries and the font, the sound generators, and
# chromium with node for the browser test; then the test's node module (playwright-core).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

packages=(
  emscripten cmake ninja-build build-essential dpkg-dev tcl python3
  libglm-dev libstb-dev libspdlog-dev libfmt-dev libopenal-dev fonts-dejavu-core
  espeak-ng sox chromium
)
# A node that is not Debian's (with its own npm) does as well.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -d "$here/test/node_modules/playwright-core" ]; then
  (cd "$here/test" && npm install --no-audit --no-fund --silent)
fi
