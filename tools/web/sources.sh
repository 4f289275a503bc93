#!/usr/bin/env bash
# Fetches the Debian source packages of the libraries the browser build compiles, with
# apt-get source, into the folder given (build/web/deps/src). The deb-src entry for the
# suite this machine runs is added when missing.
set -euo pipefail
dest="${1:?usage: sources.sh DEST}"
packages=(libsdl2 bullet freetype yaml-cpp sqlite3)

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)

has_deb_src() {
    grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/
}

if ! has_deb_src; then
    # The same suite as the installed system, so the sources match its packages.
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME:?}")"
    echo "Adding the deb-src entry for Debian $codename"
    "${as_root[@]}" tee /etc/apt/sources.list.d/tractorbeam-src.sources >/dev/null <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $codename-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    "${as_root[@]}" apt-get update -qq
fi

mkdir -p "$dest"
cd "$dest"
for package in "${packages[@]}"; do
    [ -e "$package.done" ] && continue
    rm -rf "$package"-*/
    echo "Fetching the Debian source of $package"
    if ! apt-get source -qq "$package" >"$package.log" 2>&1; then
        cat "$package.log" >&2
        exit 1
    fi
    touch "$package.done"
done
