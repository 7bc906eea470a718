#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/verifier-version on small trees: it passes only when the archive names of the
# README and of the user's guide (the build's record's among them), and the changelog's first
# entry, are CMake's version, a longer number included (1.30).
#   verifier_version.sh SOURCES
set -uo pipefail
sources=$1
arbre=$(mktemp -d)
trap 'rm -rf "$arbre"' EXIT
mkdir -p "$arbre/scripts" "$arbre/docs"
cp "$sources/scripts/verifier-version" "$arbre/scripts/"

echecs=0
# attendu version README CHANGELOG [GUIDE, the README's by default]
cas() {
    printf 'project(reglages_ibead VERSION %s LANGUAGES CXX)\n' "$2" >"$arbre/CMakeLists.txt"
    printf '%b' "$3" >"$arbre/README.md"
    printf '%b' "$4" >"$arbre/CHANGELOG.md"
    printf '%b' "${5-$3}" >"$arbre/docs/guide.md"
    local code=0
    "$arbre/scripts/verifier-version" >/dev/null 2>&1 || code=$?
    if [[ $1 == bon && $code -ne 0 || $1 == faux && $code -eq 0 ]]; then
        echo "ÉCHEC : attendu $1 pour la version $2, README « $3 », CHANGELOG « $4 »," \
            "guide « ${5-$3} »" >&2
        echecs=$((echecs + 1))
    fi
}
linux='`reglages-ibead-1.3-Linux.tar.gz`\n~/reglages-ibead-1.3-Linux/reglages-ibead\n'
journal='# Historique\n\n## 1.3 — 2026-12-21\n\n- a\n\n## 1.2 — 2026-12-20\n'
cas bon 1.3 "$linux" "$journal"
cas bon 1.3 "$linux"'`reglages-ibead-1.3-Windows.zip`\n' "$journal"
cas faux 1.3 "$linux"'`reglages-ibead-1.2-Windows.zip`\n' "$journal"
cas faux 1.3 "$linux"'`reglages-ibead-1.2-source.tar.gz`\n' "$journal"
cas faux 1.3 '`reglages-ibead-1.30-Linux.tar.gz`\n' "$journal"
# The build's record too.
cas bon 1.3 "$linux"'`reglages-ibead-1.3.buildinfo`\n' "$journal"
cas faux 1.3 "$linux"'`reglages-ibead-1.2.buildinfo`\n' "$journal"
cas faux 1.3 "$linux"'`reglages-ibead-1.3.1.buildinfo`\n' "$journal"
cas faux 1.3 'aucune archive\n' "$journal"
cas faux 1.4 "$linux" '## 1.4\n'
cas faux 1.3 "$linux" '# Historique\n\n## 1.2 — 2026-12-20\n\n## 1.3\n'
cas faux 1.3 "$linux" '## 1.30 — 2027-01-01\n'
cas faux 1.3 "$linux" ''
cas bon 1.3.1 '`reglages-ibead-1.3.1-Linux.tar.gz`\n' '## 1.3.1\n'
# The guide is checked on its own: a right README does not cover it.
cas bon 1.3 '`reglages-ibead-1.3-Windows.zip`\n' "$journal" "$linux"
cas faux 1.3 "$linux" "$journal" "$linux"'`reglages-ibead-1.2-Windows.zip`\n'
cas faux 1.3 "$linux" "$journal" 'aucune archive\n'
cas faux 1.3 'aucune archive\n' "$journal" "$linux"
[[ $echecs -eq 0 ]]
