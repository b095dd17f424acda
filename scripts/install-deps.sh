#!/usr/bin/env bash
# Installs every package the project needs to build, run and test. Safe to run again.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libplist-dev libplist++-dev
  nlohmann-json3-dev
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev libswscale-dev
  libcairo2-dev libjpeg62-turbo-dev
  libqrencode-dev libzbar-dev
  libgtest-dev libgmock-dev googletest
  libvterm-dev
  libbenchmark-dev
  python3
  ccache
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
