#!/usr/bin/env bash
# Installs the build into a scratch folder and checks that the programs, the
# desktop entry, every icon size and the examples are where a desktop looks.
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null

expect() { [[ -e $root/$1 ]] || { echo "install: missing /$1" >&2; exit 1; }; }
expect usr/bin/tolvane
expect usr/bin/tolvane-cli
expect usr/libexec/tolvane/tolvane-render
expect usr/share/applications/tolvane.desktop
for size in 16 24 32 48 64 128 256; do expect "usr/share/icons/hicolor/${size}x${size}/apps/tolvane.png"; done
expect usr/share/tolvane/examples/tolvane.txt
expect usr/share/tolvane/examples/cascade/stops/tolvane.txt

desktop=$root/usr/share/applications/tolvane.desktop
grep -qx 'Icon=tolvane' "$desktop" || { echo "install: desktop entry names no icon" >&2; exit 1; }
grep -q '^Exec=sh -c "cd \\\\"\\\\$HOME\\\\" && exec tolvane"$' "$desktop" || { echo "install: desktop entry does not start in the home folder" >&2; exit 1; }
"$root/usr/bin/tolvane-cli" curve --file "$root/usr/share/tolvane/examples/tolvane.txt" | head -n1 | grep -qx $'0\t2' || { echo "install: the installed companion does not read the installed example" >&2; exit 1; }
# The installed companion finds the installed drawing program, not the build's.
(cd "$root" && "$root/usr/bin/tolvane-cli" render --file "$root/usr/share/tolvane/examples/tolvane.txt" --seed 1 --out "$root/charts.png") \
    || { echo "install: the installed companion cannot draw" >&2; exit 1; }
[[ $(head -c 4 "$root/charts.png" | tail -c 3) == PNG ]] || { echo "install: render wrote no PNG" >&2; exit 1; }
mv "$root/usr/libexec/tolvane/tolvane-render" "$root/moved"
if err=$("$root/usr/bin/tolvane-cli" render --file "$root/usr/share/tolvane/examples/tolvane.txt" --seed 1 --out "$root/again.png" 2>&1); then
    echo "install: render succeeded without its drawing program" >&2; exit 1
fi
[[ $err == *"the drawing program tolvane-render is neither in"* ]] || { echo "install: unclear message without the drawing program: $err" >&2; exit 1; }
echo "install: programs, drawing program, desktop entry, icons and examples in place"
