#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/buildinfo: the record names each package that a tool needs, at its version, and
# each file's sum; "verifier" accepts the machine that wrote it and names, with the command
# that installs it, each package at another version or missing.
#   buildinfo.sh SOURCES
set -uo pipefail
sources=$1
command -v dpkg-query >/dev/null || { echo "pas de dpkg : rien à vérifier"; exit 77; }
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
echecs=0
echec() {
    echo "ÉCHEC : $*" >&2
    echecs=$((echecs + 1))
}
buildinfo=("$sources/scripts/buildinfo")
echo archive >"$travail/a.tar.gz"
enregistrement=$travail/essai.buildinfo
"${buildinfo[@]}" ecrire "$enregistrement" --version 1.3 --commande scripts/paquets --date 1700000000 \
    --paquets tar --fichiers "$travail" a.tar.gz || echec "ecrire échoue"
version_tar=$(dpkg-query -W -f='${Version}' tar)
version_libc=$(dpkg-query -W -f='${Version}' libc6)
for attendu in "SOURCE_DATE_EPOCH=\"1700000000\"" " tar (= $version_tar)" " libc6 (= $version_libc)," \
    " $(sha256sum <"$travail/a.tar.gz" | cut -d' ' -f1) 8 a.tar.gz"; do
    grep -qF -- "$attendu" "$enregistrement" || echec "le relevé ne dit pas « $attendu »"
done
grep -qF "$travail" "$enregistrement" && echec "le relevé nomme le dossier de la construction"
"${buildinfo[@]}" verifier "$enregistrement" >/dev/null || echec "la machine qui l'a écrit est refusée"

# cas REMPLACEMENT ATTENDU: the record changed by sed, refused with ATTENDU in the report.
cas() {
    sed "$1" "$enregistrement" >"$travail/change.buildinfo"
    local sortie
    if sortie=$("${buildinfo[@]}" verifier "$travail/change.buildinfo"); then
        echec "« $1 » accepté"
    elif ! grep -qF -- "$2" <<<"$sortie"; then
        echec "« $1 » : le compte rendu ne dit pas « $2 » : $sortie"
    fi
}
cas "s/^ tar (= [^)]*)/ tar (= 0.1-1)/" "apt-get install tar=0.1-1"
cas "s/^ tar (= [^)]*)/ tar (= 0.1-1)/" "tar : 0.1-1 attendu, $version_tar ici"
cas "s/^ libc6 (= \([^)]*\)),/ libc6 (= \1),\n paquet-absent-ici (= 1.0),/" "paquet-absent-ici : 1.0 attendu, absent ici"
[[ $echecs -eq 0 ]]
