#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, and only those
# that are missing. Runs apt-get as root, through sudo when not root already.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config help2man dpkg-dev file
    libgtest-dev libgmock-dev
    qt6-base-dev qt6-qpa-plugins libgl-dev qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    libcli11-dev nlohmann-json3-dev libmd-dev libigraph-dev
    libboost-dev libssl-dev libqrencode-dev libicu-dev
    zlib1g-dev liblzma-dev libzstd-dev libbz2-dev libxxhash-dev
    fonts-ipafont-gothic fonts-dejavu-core fontconfig
    python3-dev python3-pybind11 pybind11-dev python3-numpy python3-venv python3-pip python3-setuptools python3-wheel
)
case ${1:-} in
    --check) packages+=(curl openssl clang-format libbenchmark-dev xvfb xauth xdotool openbox x11-utils time clang libclang-rt-14-dev valgrind lintian gzip xz-utils zstd bzip2 munge slurmctld slurmd slurm-client emscripten chromium python3-pytest python3-networkx python3-igraph python3-pandas python3-nbclient python3-ipykernel python3-nbformat python3-matplotlib) ;;   # what the test script adds
    --bench) packages+=(libbenchmark-dev xvfb xauth python3-numpy python3-pandas python3-igraph python3-graph-tool xz-utils zstd chromium) ;;
    --web) packages+=(emscripten) ;;
esac

# The page's tools come from npm: a node with npm, Debian's where there is none.
if [[ ${1:-} == --web || ${1:-} == --check ]] && ! command -v npm >/dev/null; then
    packages+=(nodejs npm)
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [[ $status == installed ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    as_root=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
