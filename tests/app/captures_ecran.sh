#!/bin/bash
# Screenshots of the five pages, as a user sees them: the real program on a virtual screen,
# finding a player made of a tmpfs mounted in a private mount namespace.
#   tests/app/captures_ecran.sh [BUILD_DIR] [OUT_DIR]
# Needs root (mount namespace), xvfb-run, xdotool and ImageMagick's import. Not part of the
# program; it only feeds docs/.
set -euo pipefail
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(realpath "${1:-$racine/build}")
sortie=$(realpath -m "${2:-$racine/docs}")
programme=$build/src/app/reglages-ibead
outil=$build/tools/ibead-demo
for f in "$programme" "$outil"; do
    [[ -x $f ]] || { echo "missing: $f" >&2; exit 1; }
done
for c in xvfb-run xdotool import unshare; do
    command -v "$c" >/dev/null || { echo "missing command: $c" >&2; exit 1; }
done
mkdir -p "$sortie"

if [[ ${CAPTURES_DANS_ESPACE:-} != 1 ]]; then
    exec env CAPTURES_DANS_ESPACE=1 unshare -m "$0" "$build" "$sortie"
fi

# From here on, inside the private mount namespace.
mount --make-rprivate /
point=/mnt/ibead
mkdir -p "$point"
mount -t tmpfs -o size=1m tmpfs "$point"
"$outil" ecrire "$point/settings.dat"

if [[ ${CAPTURES_DANS_X:-} != 1 ]]; then
    exec env CAPTURES_DANS_X=1 xvfb-run -a -s "-screen 0 800x600x24" "$0" "$build" "$sortie"
fi
# Under the virtual screen, with no window manager: the client area is the window.
"$programme" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
fenetre=
for _ in $(seq 50); do
    fenetre=$(xdotool search --name 'Vornel firm' 2>/dev/null | head -1) && [[ -n $fenetre ]] && break
    sleep 0.2
done
[[ -n $fenetre ]] || { echo "the window did not appear" >&2; exit 1; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$fenetre")"

# Page buttons at the centre of their place (pixels of the client area), hovered so that
# the hint line shows their hint.
capture() { # page x
    xdotool mousemove $((X + $2)) $((Y + 12)) click 1
    sleep 0.8
    import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$sortie/page-$1.png"
}
capture generale 44
capture frequences-fm 132
capture parametres 220
capture egaliseur 312
capture wow-srs-3d 408
echo "written: $sortie/page-*.png"
