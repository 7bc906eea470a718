# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared set-up of scripts/run and scripts/test: packages, configuration, build.
# Sourced, not run. Expects `racine` (the project folder) to be set.

# Debian/Ubuntu packages the build needs, with what the program loads at start-up (Qt's
# French texts, the window's font), which the tests check.
paquets_requis=(cmake ninja-build g++ qt6-base-dev libgtest-dev qt6-translations-l10n
    fonts-dejavu-core)

paquet_installe() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Installs, with apt-get, only the packages that are missing; asks nothing when all are there.
installer_paquets() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "dpkg-query introuvable : ce script installe les paquets sur Debian ou Ubuntu seulement;" \
            "on continue avec les outils déjà présents." >&2
        return 0
    fi
    local manquants=() p
    for p in "$@"; do
        paquet_installe "$p" || manquants+=("$p")
    done
    [[ ${#manquants[@]} -eq 0 ]] && return 0

    echo "Paquets manquants : ${manquants[*]}"
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "Il faut être root, ou avoir sudo, pour installer : ${manquants[*]}" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -q --no-install-recommends "${manquants[@]}"
}

# The machine's devices that tests come nearest to: their type, mode and owner, one line
# each, to compare before and after a run. No test may change them.
peripheriques_du_systeme() {
    stat -c '%n %F %a %U:%G' /dev/null /dev/zero /dev/full 2>&1
}

# verifier_peripheriques AVANT: fails, saying what changed, when they differ from AVANT.
verifier_peripheriques() {
    local apres
    apres=$(peripheriques_du_systeme)
    if [[ $apres != "$1" ]]; then
        echo "ÉCHEC : les tests ont changé des périphériques du système :" >&2
        diff <(echo "$1") <(echo "$apres") >&2
        return 1
    fi
}

# configurer DOSSIER [options de cmake...]
configurer() {
    local dossier=$1
    shift
    local lanceur=()
    if command -v ccache >/dev/null 2>&1; then
        lanceur=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$racine" -B "$dossier" -G Ninja "${lanceur[@]}" "$@" >/dev/null
}

# construire DOSSIER [cibles...]
# IBEAD_JOBS=N sets the number of build jobs; unset, CMAKE_BUILD_PARALLEL_LEVEL or Ninja's
# own default applies.
construire() {
    local dossier=$1
    shift
    local taches=()
    [[ -n ${IBEAD_JOBS:-} ]] && taches=(--parallel "$IBEAD_JOBS")
    if [[ $# -gt 0 ]]; then
        cmake --build "$dossier" "${taches[@]}" --target "$@"
    else
        cmake --build "$dossier" "${taches[@]}"
    fi
}
