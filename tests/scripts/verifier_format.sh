#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/verifier-format on a small clone: it fails on a tracked .cpp or .h of the five
# folders, at any depth, that clang-format would change, names that file and no other, and
# leaves untracked files, other folders and other kinds of file alone. Unpacked from a source
# archive, without .git and inside another clone, it checks every such file there.
#   verifier_format.sh SOURCES
set -uo pipefail
sources=$1
if [[ ! -x /usr/bin/clang-format ]]; then
    echo "clang-format is not installed (apt install clang-format): nothing to check with"
    exit 77
fi
dehors=$(mktemp -d)
trap 'rm -rf "$dehors"' EXIT
arbre=$dehors/sources
mkdir -p "$arbre/scripts"
cp "$sources/scripts/verifier-format" "$sources/scripts/commun.sh" "$arbre/scripts/"
cp "$sources/.clang-format" "$arbre/"
git -C "$arbre" init -q

bon='int f(int a) {\n    return a + 1;\n}\n'
mauvais='int  f( int a ){return a+1;}\n'
poser() { # path content tracked|untracked
    mkdir -p "$(dirname "$arbre/$1")"
    printf '%b' "$2" >"$arbre/$1"
    [[ $3 == untracked ]] || git -C "$arbre" add "$1"
}
poser src/app/bon.cpp "$bon" tracked
poser fuzz/bon.h "$bon" tracked
poser src/pas_suivi.cpp "$mauvais" untracked
poser scripts/ailleurs.cpp "$mauvais" tracked
poser tools/note.txt "$mauvais" tracked
poser src/app/adresses.h.in "$mauvais" tracked

echecs=0
# attendu: bon|faux, then the files that must be named on failure
verifier() {
    local attendu=$1 code=0 hors=${hors:-pas_suivi}
    shift
    "$arbre/scripts/verifier-format" >"$arbre/sortie" 2>&1 || code=$?
    if [[ $attendu == bon && $code -ne 0 || $attendu == faux && $code -eq 0 ]]; then
        echo "ÉCHEC : attendu $attendu, code $code :" >&2
        cat "$arbre/sortie" >&2
        echecs=$((echecs + 1))
    fi
    for f in "$@"; do
        if ! grep -qx "  $f" "$arbre/sortie"; then
            echo "ÉCHEC : $f n'est pas nommé :" >&2
            cat "$arbre/sortie" >&2
            echecs=$((echecs + 1))
        fi
    done
    if [[ $attendu == faux ]] && grep -q -e "$hors" -e ailleurs -e note.txt -e adresses "$arbre/sortie"; then
        echo "ÉCHEC : un fichier hors du contrôle est nommé :" >&2
        cat "$arbre/sortie" >&2
        echecs=$((echecs + 1))
    fi
}

verifier bon
poser tests/outils/profond/mauvais.h "$mauvais" tracked
poser bench/mauvais.cpp "$mauvais" tracked
verifier faux tests/outils/profond/mauvais.h bench/mauvais.cpp
# Nothing is written: the same files still fail.
verifier faux tests/outils/profond/mauvais.h bench/mauvais.cpp
poser tests/outils/profond/mauvais.h "$bon" tracked
poser bench/mauvais.cpp "$bon" tracked
verifier bon
rm -rf "$arbre/.git"
git -C "$dehors" init -q
hors=pas-de-fichier-exclu verifier faux src/pas_suivi.cpp
[[ $echecs -eq 0 ]]
