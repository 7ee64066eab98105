# Installs the Debian packages a command needs, and only those that are missing.
# Sourced by the run and test scripts.

# The window program needs no more than these.
window_packages=(
    cmake make g++
    qt6-base-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
)
build_packages=(
    "${window_packages[@]}"
    libgtest-dev libbenchmark-dev libssl-dev
    libcli11-dev nlohmann-json3-dev
    pybind11-dev python3-dev python3-numpy
    help2man
)
# uflgen-benchmark draws its profiles with matplotlib when it is there; the tests of the plot
# need it.
test_packages=(
    coinor-cbc glpk-utils
    python3-pytest python3-matplotlib bash-completion
    python3-distributed  # optional for users: the tests of uflgen.distributed skip without it
    dpkg-dev file lintian man-db pkgconf
)

ensure_packages() {
    local missing=()
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
}
