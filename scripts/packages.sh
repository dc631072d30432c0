#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the benchmarks need;
# test.sh names the tests' own as extras.
# Sourced by run.sh and test.sh: ensure_packages [extra packages...]
PACKAGES=(
  cmake g++ ninja-build pkg-config
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  zlib1g-dev libminizip-dev libpng-dev libjpeg62-turbo-dev
  libsndfile1-dev libvorbis-dev libmpg123-dev libopenmpt-dev
  libfreetype-dev fonts-dejavu-core fonts-dejavu-extra
  # SDL's message box on X draws with the server's core fonts; without them
  # the box fails and its text only reaches standard error.
  xfonts-base
  # The benchmarks: bench_audio_mix measures against SDL2_mixer (built only
  # where its development files are), bench_startup and bench_play run the
  # game under a virtual X server (xvfb-run, which needs xauth).
  libsdl2-mixer-dev xvfb xauth
)

ensure_packages() {
  local missing=()
  local p
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
      || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
