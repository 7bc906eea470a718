#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/verifier-adresses on small CMake caches: a release is refused while either address
# is blank, a placeholder, not an address, or on a name that can never be a publisher's
# (example domains, reserved names, the local machine), and only then.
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
# Blanks and placeholders.
cas refus ' ' https://exemple.fr/ibead
cas refus ibead@exemple.fr '   '
cas refus TODO https://exemple.fr/ibead
cas refus ibead@exemple.fr 'https://exemple.fr/TODO'
cas refus 'todo@exemple.fr' https://exemple.fr/ibead
cas refus FIXME https://exemple.fr/ibead
cas refus ibead@exemple.fr 'à remplir'
# Not an address at all.
cas refus ibead https://exemple.fr/ibead
cas refus ibead@exemple.fr exemple.fr/ibead
cas refus ibead@exemple.fr 'ftp://exemple.fr/ibead'
cas refus 'ibead @exemple.fr' https://exemple.fr/ibead
cas refus ibead@exemple https://exemple.fr/ibead
# Example and reserved names, the local machine.
cas refus ibead@example.fr https://exemple.fr/ibead
cas refus ibead@exemple.fr https://www.example.de/ibead
cas refus ibead@exemple.fr https://ibead.example/
cas refus ibead@mail.invalid https://exemple.fr/ibead
cas refus ibead@exemple.fr https://ibead.test/
cas refus ibead@exemple.fr http://localhost/ibead
cas refus ibead@exemple.fr http://localhost:8080/ibead
cas refus ibead@localhost https://exemple.fr/ibead
cas refus ibead@exemple.fr http://127.0.0.1/ibead
cas refus ibead@exemple.fr 'http://[::1]/ibead'
cas bon ibead@exemple.fr https://exemple.fr/ibead
cas bon ibead@exemple.fr http://exemple.fr:8080/ibead?version=1.3#windows
cas bon https://exemple.fr/ibead/questions https://exemple.fr/ibead
cas bon ibead@EXEMPLE.FR HTTPS://Exemple.fr/ibead
# A name that merely ends like the example domain is someone's own.
cas bon ibead@myexample.org https://notexample.com/ibead
cas bon ibead@example.org.fr https://exemple.fr/example.org-ibead
[[ $echecs -eq 0 ]]
