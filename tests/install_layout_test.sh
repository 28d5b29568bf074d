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
expect usr/libexec/tolvane/tolvane-cli-class
expect usr/share/applications/tolvane.desktop
for size in 16 32 48 64 128 256; do expect "usr/share/icons/hicolor/${size}x${size}/apps/tolvane.png"; done
expect usr/share/tolvane/examples/tolvane.txt
expect usr/share/tolvane/examples/cascade/stops/tolvane.txt
expect usr/share/doc/tolvane/examples/tolvane.txt
# Real files where the programs take them; the documentation only links there.
[[ -f $root/usr/share/tolvane/examples/tolvane.txt && ! -L $root/usr/share/tolvane/examples ]] \
    || { echo "install: share/tolvane/examples holds no real files" >&2; exit 1; }
expect usr/share/doc/tolvane/copyright
expect usr/share/doc/tolvane/README.md
expect usr/share/man/man1/tolvane.1.gz
expect usr/share/man/man1/tolvane-cli.1.gz
expect usr/share/icons/hicolor/scalable/apps/tolvane.svg
expect usr/libexec/tolvane/tolvane-start
expect usr/bin/tolvane-explorer
expect usr/share/applications/tolvane-explorer.desktop
expect usr/share/man/man1/tolvane-explorer.1.gz

desktop=$root/usr/share/applications/tolvane.desktop
grep -qx 'Icon=tolvane' "$desktop" || { echo "install: desktop entry names no icon" >&2; exit 1; }
grep -qx 'Exec=/usr/libexec/tolvane/tolvane-start' "$desktop" || { echo "install: desktop entry does not start the launcher" >&2; exit 1; }

# Every installed program tells its version without a display.
for program in bin/tolvane bin/tolvane-cli bin/tolvane-explorer libexec/tolvane/tolvane-render; do
    version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/$program" --version) \
        || { echo "install: $program --version failed" >&2; exit 1; }
    [[ $version == "$(basename "$program") "[0-9]* ]] || { echo "install: $program --version says '$version'" >&2; exit 1; }
done

# The installed companion's class command is the installed class program's.
"$root/usr/bin/tolvane-cli" class --help | grep -q -- '--resume JOURNAL' || { echo "install: tolvane-cli class does not reach its class program" >&2; exit 1; }

# The launcher starts the window in a folder with a data file: a copy of the
# example in ~/Tolvane the first time, the user's own in the home folder.
home=$root/home
mkdir -p "$home"
sed -e "s|^exec .*|pwd; ls|" -e "s|^examples=.*|examples=$root/usr/share/tolvane/examples|" \
    "$root/usr/libexec/tolvane/tolvane-start" >"$root/start-probe"
[[ $(HOME=$home sh "$root/start-probe" | tr '\n' ' ') == "$home/Tolvane tolvane.txt " ]] || { echo "install: the launcher did not prepare ~/Tolvane" >&2; exit 1; }
cmp -s "$home/Tolvane/tolvane.txt" "$root/usr/share/tolvane/examples/tolvane.txt" || { echo "install: ~/Tolvane holds no copy of the example" >&2; exit 1; }
echo "1 2 3 4" >"$home/tolvane.txt"
[[ $(HOME=$home sh "$root/start-probe" | head -n1) == "$home" ]] || { echo "install: the launcher passed over the user's own data file" >&2; exit 1; }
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
