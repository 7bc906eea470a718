#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/run without a display says so and stops before it installs, configures or builds
# anything: the tools it would call are replaced by stubs that record each call.
#   run_sans_ecran.sh SOURCES
set -uo pipefail
sources=$1
faux=$(mktemp -d)
trap 'rm -rf "$faux"' EXIT
for outil in apt-get sudo dpkg-query cmake ninja ccache c++ g++; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/appels"\nexit 1\n' "$outil" "$faux" >"$faux/$outil"
    chmod +x "$faux/$outil"
done

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$faux:$PATH" \
    "$sources/scripts/run" >"$faux/sortie" 2>"$faux/erreurs"
code=$?

echec=0
if [[ $code -ne 1 ]]; then
    echo "exit status $code, expected 1" >&2
    echec=1
fi
if ! grep -q "Aucun écran graphique" "$faux/erreurs"; then
    echo "no message about the display; stderr was:" >&2
    cat "$faux/erreurs" >&2
    echec=1
fi
if [[ -s $faux/appels ]]; then
    echo "called before the display check:" >&2
    cat "$faux/appels" >&2
    echec=1
fi
exit $echec
