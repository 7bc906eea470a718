#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/verifier-format on a small clone: it fails on a tracked .cpp or .h of the five
# folders, at any depth, that clang-format would change, names that file and no other, and
# leaves untracked files, other folders and other kinds of file alone. With --changes it
# looks only at what changed since main (committed on the branch, staged, in the working
# tree, or new and not ignored), and --corriger formats those files and no other. Unpacked
# from a source archive, without .git and inside another clone, it checks every such file.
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
    # shellcheck disable=SC2086 # options: words
    "$arbre/scripts/verifier-format" ${options:-} >"$arbre/sortie" 2>&1 || code=$?
    if [[ $attendu != faux && $code -ne 0 || $attendu == faux && $code -eq 0 ]]; then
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
    if [[ $attendu != bon ]] && grep -q -e "$hors" -e ailleurs -e note.txt -e adresses "$arbre/sortie"; then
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

# --changes: main holds a badly formatted file of its own, and a file that the branch deletes.
git_() {
    git -C "$arbre" -c user.name=essai -c user.email=essai@example.org -c commit.gpgsign=false "$@"
}
git -C "$arbre" symbolic-ref HEAD refs/heads/main
poser src/ancien.cpp "$mauvais" tracked
poser tests/modifie.h "$bon" tracked
poser src/supprime.cpp "$bon" tracked
printf 'src/ignore.cpp\n' >"$arbre/.gitignore"
poser src/ignore.cpp "$mauvais" untracked
git_ commit -qm main
git_ checkout -qb branche
poser bench/branche.cpp "$mauvais" tracked
git_ commit -qm branche
git_ rm -q src/supprime.cpp
poser tests/modifie.h "$mauvais" untracked # changed in the working tree only
poser tools/indexe.h "$mauvais" tracked     # staged, not committed
hors='ancien\|ignore' options=--changes verifier faux bench/branche.cpp tests/modifie.h \
    tools/indexe.h src/pas_suivi.cpp
# --corriger formats those files, leaves the others as they were, and succeeds.
hors='ancien\|ignore' options='--changes --corriger' verifier corrige bench/branche.cpp \
    tests/modifie.h tools/indexe.h src/pas_suivi.cpp
options=--changes verifier bon
for f in src/ancien.cpp src/ignore.cpp scripts/ailleurs.cpp; do
    if [[ $(cat "$arbre/$f") != "$(printf '%b' "$mauvais")" ]]; then
        echo "ÉCHEC : $f a été récrit" >&2
        echecs=$((echecs + 1))
    fi
done
verifier faux src/ancien.cpp
poser src/pas_suivi.cpp "$mauvais" untracked
rm -rf "$arbre/.git"
git -C "$dehors" init -q
hors=pas-de-fichier-exclu verifier faux src/pas_suivi.cpp
[[ $echecs -eq 0 ]]
