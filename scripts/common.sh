# What ./run, ./run-tests, bench/run and fuzz/run share. To be sourced.

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

fail() {
    echo "$*" >&2
    exit 1
}

# packages_of SECTION...: the packages that these sections of packages.txt list.
packages_of() {
    local section
    for section in "$@"; do
        sed -n "/^\[$section\]/,/^$/p" "$top/packages.txt" | grep -E '^[a-z0-9]'
    done
}

is_installed() {
    dpkg-query --show --showformat='${db:Status-Status}\n' "$1" 2>/dev/null | grep -qx installed
}

# install_packages SECTION...: installs those that are missing, and does nothing when none is.
install_packages() {
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not Debian: see packages.txt for what must be installed." >&2
        return
    fi

    local package missing=() as_root=()
    for package in $(packages_of "$@"); do
        is_installed "$package" || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    echo "Installing ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || fail "sudo is missing: install these packages as root."
        as_root=(sudo)
    fi
    "${as_root[@]}" apt-get update
    # A machine that has just been set up is often busy with its own updates.
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
        install --yes --no-install-recommends "${missing[@]}"
}

# configure PRESET [CMAKE ARGUMENT...]: does nothing when already configured and given no argument.
configure() {
    local preset=$1
    shift
    if [ $# -gt 0 ] || [ ! -f "$top/build/$preset/build.ninja" ]; then
        (cd "$top" && cmake --preset "$preset" --log-level=WARNING "$@")
    fi
}

# build PRESET TARGET...: with $build_jobs set, at most that many jobs at once; else as many as
# ninja chooses.
build() {
    configure "$1"
    cmake --build "$top/build/$1" --target "${@:2}" ${build_jobs:+-j "$build_jobs"}
}

# targets_named PRESET PREFIX: the names, without the prefix, of the programs that start with it.
targets_named() {
    configure "$1" >&2
    ninja -C "$top/build/$1" -t targets all | sed -n "s|^bin/$2\([^:]*\):.*|\1|p" | sort
}
