#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/verifier-inclusions on a tree of one file per folder: it passes on includes that go
# down a floor, and refuses a Qt header in each Qt-free folder, an include that goes up, one
# between two folders of a floor, and a src/ without a source file, where it checked nothing.
#   verifier_inclusions.sh SOURCES
set -uo pipefail
sources=$1
arbre=$(mktemp -d)
trap 'rm -rf "$arbre"' EXIT
mkdir -p "$arbre/scripts"
cp "$sources/scripts/verifier-inclusions" "$arbre/scripts/"

echecs=0
# attendu dossier inclusion
cas() {
    rm -rf "$arbre/src"
    mkdir -p "$arbre/src/$2"
    printf '#include %s\n' "$3" >"$arbre/src/$2/a.cpp"
    local code=0
    "$arbre/scripts/verifier-inclusions" "$arbre" >/dev/null 2>&1 || code=$?
    if [[ $1 == bon && $code -ne 0 || $1 == faux && $code -eq 0 ]]; then
        echo "ÉCHEC : attendu $1 pour $2/ qui inclut $3" >&2
        echecs=$((echecs + 1))
    fi
}
for dossier in commun settings plateforme baladeur stations cli; do
    cas faux "$dossier" '<QString>'
    cas bon "$dossier" '<string>'
done
for dossier in ui fm egaliseur pages app; do
    cas bon "$dossier" '<QString>'
done
cas bon baladeur '"settings/tampon.h"'
cas bon baladeur '"plateforme/plateforme.h"'
cas bon stations '"plateforme/plateforme.h"'
cas bon ui '"baladeur/baladeur.h"'
cas bon app '"baladeur/baladeur.h"'
cas faux baladeur '"stations/stations.h"'
cas faux stations '"baladeur/baladeur.h"'
cas faux baladeur '"ui/messages.h"'
cas faux plateforme '"baladeur/baladeur.h"'
cas faux settings '"stations/stations.h"'
cas faux fm '"pages/page_srs.h"'
# The command line stands beside the window, on the Qt-free floors only.
cas bon cli '"baladeur/baladeur.h"'
cas faux cli '"ui/messages.h"'
cas faux cli '"app/form1.h"'
cas faux app '"cli/commandes.h"'
cas faux autre '<string>'
rm -rf "$arbre/src"
mkdir -p "$arbre/src/app"
: >"$arbre/src/app/notes.txt"
if "$arbre/scripts/verifier-inclusions" "$arbre" >/dev/null 2>&1; then
    echo "ÉCHEC : attendu faux pour un src/ sans fichier source" >&2
    echecs=$((echecs + 1))
fi
[[ $echecs -eq 0 ]]
