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
(cd "$build" && rm -f tolvane_*.deb && cpack >"$log" 2>&1) || fail "cpack failed: $(cat "$log")"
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

if ! command -v lintian >/dev/null; then
    echo "package: lintian is not installed here, so the package was not checked by it (scripts/install-deps.sh --check installs it)"
    exit 0
fi
report=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges' || true)
if grep -E '^[EW]: ' <<<"$report"; then
    fail "lintian reports errors or warnings"
fi
echo "package: $(basename "$deb") holds the programs, documents and examples, and lintian reports no error or warning"
