#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints each PE file (.exe, .dll) under a folder whose link time is not 0, in its COFF
header or in its export table, with the time; exits 1 when there is one. For the files
named after --sauf only the header counts: the MinGW runtime DLLs come from Debian's
packages, and stripping them sets their header's time to 0 but leaves in their export table
the time of Debian's build, which the package's version fixes.
    tests/reproductible/dates-pe.py DOSSIER [--sauf NOM...]"""
import os
import struct
import sys


def dates(chemin):
    """(header time, export table time or None) of a PE file; raises ValueError if not PE."""
    with open(chemin, "rb") as f:
        donnees = f.read()
    if donnees[:2] != b"MZ":
        raise ValueError("pas de signature MZ")
    pe = struct.unpack_from("<I", donnees, 0x3C)[0]
    if donnees[pe : pe + 4] != b"PE\0\0":
        raise ValueError("pas de signature PE")
    coff = pe + 4
    nb_sections, date_entete = struct.unpack_from("<HxxI", donnees, coff)
    taille_optionnel = struct.unpack_from("<H", donnees, coff + 16)[0]
    optionnel = coff + 20
    magie = struct.unpack_from("<H", donnees, optionnel)[0]
    repertoires = optionnel + (112 if magie == 0x20B else 96)
    rva_export, taille_export = struct.unpack_from("<II", donnees, repertoires)
    if taille_export == 0:
        return date_entete, None
    sections = optionnel + taille_optionnel
    for i in range(nb_sections):
        taille_virt, rva, taille_brute, debut_brut = struct.unpack_from(
            "<IIII", donnees, sections + 40 * i + 8)
        if rva <= rva_export < rva + max(taille_virt, taille_brute):
            decalage = debut_brut + rva_export - rva
            return date_entete, struct.unpack_from("<I", donnees, decalage + 4)[0]
    raise ValueError("table d'export hors des sections")


def main():
    dossier = sys.argv[1]
    sauf = set(sys.argv[3:]) if sys.argv[2:3] == ["--sauf"] else set()
    fautes = 0
    for racine, sous, fichiers in os.walk(dossier):
        sous.sort()
        for nom in sorted(fichiers):
            if not nom.lower().endswith((".exe", ".dll")):
                continue
            chemin = os.path.join(racine, nom)
            relatif = os.path.relpath(chemin, dossier)
            try:
                entete, export = dates(chemin)
            except (ValueError, struct.error) as e:
                print(f"{relatif} : illisible ({e})")
                fautes += 1
                continue
            if entete != 0:
                print(f"{relatif} : date de l'en-tête {entete}")
                fautes += 1
            if export not in (None, 0) and nom not in sauf:
                print(f"{relatif} : date de la table d'export {export}")
                fautes += 1
    sys.exit(1 if fautes else 0)


if __name__ == "__main__":
    main()
