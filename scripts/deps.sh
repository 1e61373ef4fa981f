# Sourced by the play, serve and test commands: installs the Debian packages the
# project needs when any of them is missing (non-interactive apt-get).
DUEL_BUILD_PACKAGES=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libpng-dev
  libenet-dev libcpp-httplib-dev nlohmann-json3-dev libssl-dev
  libsqlite3-dev libpq-dev libboost-dev libhiredis-dev libicu-dev
)
# The online stack of the serve command: PostgreSQL, Redis for the relays'
# shared directory, HAProxy in front of the backend copies, openssl for a
# certificate of its own.
DUEL_SERVE_PACKAGES=(postgresql redis-server haproxy openssl)
# The test run needs these as well: the serve command's for the service tests
# and the stack's own test, a virtual display for the window tests, wrk for the
# backend load benchmark, clang with libFuzzer for the fuzz targets, and
# python3 and curl for the online soak (its loopback ports and the relay's
# metrics).
DUEL_TEST_PACKAGES=("${DUEL_SERVE_PACKAGES[@]}" xvfb xauth wrk clang clang-14 libfuzzer-14-dev python3 curl)

duel_install_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
