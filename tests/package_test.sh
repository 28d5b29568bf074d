#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from an optimised build tree, checks what it
# holds and what it depends on, and runs lintian on it: any error or warning
# fails the test.
#
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
fail() { echo "package: $*" >&2; exit 1; }

log=$(mktemp)
trap 'rm -f "$log"' EXIT
(cd "$build" && rm -f tolvane_*.deb python3-tolvane_*.deb && cpack >"$log" 2>&1) || fail "cpack failed: $(cat "$log")"
deb=$(ls "$build"/tolvane_*_amd64.deb 2>/dev/null | head -n1)
[[ -n $deb ]] || fail "no package was built"
[[ $(basename "$deb") =~ ^tolvane_[0-9.]+-[0-9]+_amd64\.deb$ ]] || fail "the version has no Debian revision: $(basename "$deb")"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/tolvane ./usr/bin/tolvane-cli ./usr/libexec/tolvane/tolvane-render ./usr/libexec/tolvane/tolvane-start \
    ./usr/share/applications/tolvane.desktop ./usr/share/doc/tolvane/copyright ./usr/share/doc/tolvane/changelog.Debian.gz \
    ./usr/share/doc/tolvane/README.md ./usr/share/tolvane/examples/tolvane.txt ./usr/share/man/man1/tolvane.1.gz \
    ./usr/share/man/man1/tolvane-cli.1.gz ./usr/share/man/man1/tolvane-explorer.1.gz ./usr/bin/tolvane-explorer \
    ./usr/share/applications/tolvane-explorer.desktop ./usr/share/icons/hicolor/scalable/apps/tolvane.svg ./usr/share/icons/hicolor/256x256/apps/tolvane.png; do
    grep -qx "$path" <<<"$contents" || fail "missing $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libstdc++6 libqt6widgets6 libqt6svg6 qt6-qpa-plugins fonts-ipafont-gothic; do
    [[ $depends == *"$package"* ]] || fail "does not depend on $package: $depends"
done

# The Python package, where the tree builds it: the module where Debian's
# Python finds it, and it works from the package's own files.
python_deb=$(ls "$build"/python3-tolvane_*_amd64.deb 2>/dev/null | head -n1)
if [[ -n $python_deb ]]; then
    python_contents=$(dpkg-deb -c "$python_deb" | awk '{print $6}')
    for path in ./usr/lib/python3/dist-packages/tolvane/__init__.py ./usr/share/doc/python3-tolvane/copyright ./usr/share/doc/python3-tolvane/changelog.Debian.gz; do
        grep -qx "$path" <<<"$python_contents" || fail "python3-tolvane: missing $path"
    done
    grep -q '^\./usr/lib/python3/dist-packages/tolvane/_core\.cpython-3[0-9]*-x86_64-linux-gnu\.so$' <<<"$python_contents" || fail "python3-tolvane: no compiled module"
    python_depends=$(dpkg-deb -f "$python_deb" Depends)
    for package in python3 python3-numpy libstdc++6; do
        [[ $python_depends == *"$package"* ]] || fail "python3-tolvane does not depend on $package: $python_depends"
    done
    unpacked=$(mktemp -d)
    trap 'rm -f "$log"; rm -rf "$unpacked"' EXIT
    dpkg-deb -x "$python_deb" "$unpacked"
    (cd "$unpacked" && PYTHONPATH="$unpacked/usr/lib/python3/dist-packages" /usr/bin/python3 -c '
import tolvane, sys
assert tolvane.__file__.startswith(sys.argv[1]), tolvane.__file__
run = tolvane.Network.family("er:10000,4").cascade(entry="const:18", seed=1)
assert run.final == 98.23, run.final
' "$unpacked") || fail "python3-tolvane's module does not work from the package"
else
    echo "package: this tree builds no Python package, so python3-tolvane was not checked"
fi

if ! command -v lintian >/dev/null; then
    echo "package: lintian is not installed here, so the package was not checked by it (scripts/install-deps.sh --check installs it)"
    exit 0
fi
report=$(lintian "$deb" ${python_deb:+"$python_deb"} 2>&1 | grep -v 'running with root privileges' || true)
if grep -E '^[EW]: ' <<<"$report"; then
    fail "lintian reports errors or warnings"
fi
echo "package: $(basename "$deb") holds the programs, documents and examples${python_deb:+, $(basename "$python_deb") the Python package}, and lintian reports no error or warning"
