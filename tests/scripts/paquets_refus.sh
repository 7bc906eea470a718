#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/paquets, in a clone of the sources, refuses each thing it must refuse before
# anything is built, says why, and leaves dist/ without any release, the last one included:
# uncommitted changes, the example addresses, a Debian source that cannot be fetched (Qt
# for Windows stood in for by a script that can fetch nothing and builds nothing).
#   paquets_refus.sh SOURCES
set -uo pipefail
sources=$1
command -v git >/dev/null || { echo "git absent : rien à vérifier"; exit 77; }
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
depot=$travail/depot
mkdir -p "$depot" "$travail/bin"
# The packages are all said to be there: nothing is installed by a test.
printf '#!/bin/sh\necho "install ok installed"\n' >"$travail/bin/dpkg-query"
chmod +x "$travail/bin/dpkg-query"
export PATH=$travail/bin:$PATH

(cd "$sources" && git ls-files -z --cached | while IFS= read -r -d '' f; do
    [[ -e $f ]] && printf '%s\0' "$f"
done | tar --null -T - -cf -) | tar -C "$depot" -xf -
cat >"$depot/scripts/qt-windows" <<'FIN'
#!/usr/bin/env bash
[[ ${1:-} == --sources ]] && { echo "::: qt-windows : source de gcc-12 introuvable" >&2; exit 1; }
touch "$(dirname "$0")/../qt-construit"
exit 1
FIN
commiter() { git -C "$depot" add -A && git -C "$depot" -c user.name=essai -c user.email=essai@exemple.fr \
    commit -qm "$1"; }
git -C "$depot" init -q && commiter "sources"

echecs=0
# cas NOM MESSAGE [options de scripts/paquets...]: refused with MESSAGE, nothing built,
# dist/ emptied of the release planted there.
cas() {
    local nom=$1 message=$2 sortie
    shift 2
    rm -rf "$depot/dist" "$depot/build-paquets" "$depot/qt-construit"
    mkdir -p "$depot/dist/sources-tierces"
    for f in reglages-ibead-1.0-Linux.tar.gz reglages-ibead-1.0-Windows.zip SHA256SUMS \
        reglages-ibead-1.0.buildinfo sources-tierces/qt6-base_1.dsc; do
        echo ancien >"$depot/dist/$f"
    done
    if sortie=$("$depot/scripts/paquets" "$@" 2>&1); then
        echo "ÉCHEC : $nom : accepté" >&2
        echecs=$((echecs + 1))
        return
    fi
    [[ -n ${VERBEUX:-} ]] && printf '%s\n' "$sortie" >&2
    if ! grep -qF "$message" <<<"$sortie"; then
        echo "ÉCHEC : $nom : sans « $message » :" >&2
        printf '%s\n' "$sortie" | tail -n 5 >&2
        echecs=$((echecs + 1))
    fi
    if [[ -n $(ls -A "$depot/dist") ]]; then
        echo "ÉCHEC : $nom : dist/ garde $(ls -A "$depot/dist" | tr '\n' ' ')" >&2
        echecs=$((echecs + 1))
    fi
    if [[ -e $depot/build-paquets/linux || -e $depot/build-paquets/windows ||
        -e $depot/qt-construit ]] || ls "$depot"/dist/*source* >/dev/null 2>&1; then
        echo "ÉCHEC : $nom : refusé après une construction" >&2
        echecs=$((echecs + 1))
    fi
}

echo "# un essai" >>"$depot/CHANGELOG.md"
cas "changements pas commités" "Des changements ne sont pas commités"
git -C "$depot" checkout -q -- CHANGELOG.md
cas "adresses d'exemple" "Publication refusée : le programme montrerait des adresses" --linux
sed -i -e 's|"ibead@example.org"|"ibead@exemple.fr"|' \
    -e 's|"https://example.org/ibead"|"https://exemple.fr/ibead"|' "$depot/src/app/CMakeLists.txt"
commiter "adresses"
cas "source Debian manquante" "Publication refusée : apt n'a pas pu télécharger une source Debian"
[[ $echecs -eq 0 ]]
