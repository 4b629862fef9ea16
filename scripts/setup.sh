#!/usr/bin/env bash
# Installs every Debian package that building, testing and playing Rushline needs, when it is
# missing. Nothing is downloaded from anywhere but the machine's Debian package sources. The list
# is for Debian 12 "bookworm". Run as root it installs with apt-get, as another user through
# sudo; a user who has no sudo is shown the command to run as root, and the script stops.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev git
  # tests, benchmarks and the reference peer
  libgtest-dev libgmock-dev libbenchmark-dev libmsgpack-cxx-dev
  # engine and game libraries
  nlohmann-json3-dev libglm-dev libsqlite3-dev sqlite3 zlib1g-dev liblz4-dev
  libbullet-dev libsdl2-dev libstb-dev fonts-dejavu-core libcurl4-openssl-dev
  # text shaping and glyph rasterising
  libfreetype-dev libharfbuzz-dev
  # window, GL, sound; the render tests draw with Mesa's software renderer under Xvfb
  libsdl2-mixer-dev libglew-dev libgl-dev libgl1-mesa-dri xvfb xauth
  # promotion videos
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
)

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "setup: no dpkg-query: this script installs Debian packages (the list is for Debian 12" \
    "\"bookworm\"); on another system install the equivalents of: ${PACKAGES[*]}" >&2
  exit 1
fi

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

SUDO=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "setup: these Debian packages are missing: ${missing[*]}" >&2
    echo "setup: they need root to install, and there is no sudo here; as root, run:" >&2
    echo "    apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    echo "setup: stopped: install the packages above, then run the command again" >&2
    exit 1
  fi
  SUDO=(sudo)
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
