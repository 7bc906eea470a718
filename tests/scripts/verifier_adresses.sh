#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/verifier-adresses on small CMake caches: a release is refused while either address
# is empty or on an example domain, and only then.
#   verifier_adresses.sh SOURCES
set -uo pipefail
sources=$1
cache=$(mktemp)
trap 'rm -f "$cache"' EXIT

echecs=0
# attendu contact mise_a_jour
cas() {
    printf 'IBEAD_CONTACT:STRING=%s\nIBEAD_MISE_A_JOUR:STRING=%s\n' "$2" "$3" >"$cache"
    local code=0
    "$sources/scripts/verifier-adresses" "$cache" >/dev/null 2>&1 || code=$?
    if [[ $1 == bon && $code -ne 0 || $1 == refus && $code -eq 0 ]]; then
        echo "ÉCHEC : attendu $1 pour « $2 » et « $3 »" >&2
        echecs=$((echecs + 1))
    fi
}
cas refus ibead@example.org https://example.org/ibead
cas refus ibead@exemple.fr https://example.org/ibead
cas refus ibead@example.org https://exemple.fr/ibead
cas refus ibead@EXAMPLE.COM https://exemple.fr/ibead
cas refus ibead@exemple.fr http://www.example.net:8080/
cas refus ibead@exemple.fr https://example.org
cas refus '' https://exemple.fr/ibead
cas refus ibead@exemple.fr ''
cas bon ibead@exemple.fr https://exemple.fr/ibead
# A name that merely ends like the example domain is someone's own.
cas bon ibead@myexample.org https://notexample.com/ibead
cas bon ibead@example.org.fr https://exemple.fr/example.org-ibead
[[ $echecs -eq 0 ]]
