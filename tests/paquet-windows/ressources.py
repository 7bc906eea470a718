#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails, saying why, when a Windows program lacks what Windows reads in it before it runs:
an application manifest (Windows 10 and 11, per-monitor v2 DPI awareness as Qt sets it,
UTF-8 as the ANSI code page, run as the user who starts it) and a version resource filed
under French (France), whose strings are French and name VERSION.
  ressources.py PROGRAM.exe VERSION"""
import re
import struct
import sys
import xml.etree.ElementTree as ET

RT_VERSION, RT_MANIFEST = 16, 24
FRANCAIS = 0x040C
WINDOWS_10_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def ressources(image):
    """Every resource of a PE image: {(type, name, language): bytes}."""
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        raise ValueError("pas un fichier PE")
    sections, taille_optionnel = struct.unpack_from("<H12xH", image, pe + 6)
    optionnel = pe + 24
    magie = struct.unpack_from("<H", image, optionnel)[0]
    repertoires = optionnel + (112 if magie == 0x20B else 96)
    rva_rsrc, taille_rsrc = struct.unpack_from("<II", image, repertoires + 2 * 8)
    if not taille_rsrc:
        return {}
    table = optionnel + taille_optionnel

    def decalage(rva):
        for i in range(sections):
            taille_v, adresse, taille_brute, brut = struct.unpack_from("<IIII", image,
                                                                       table + 40 * i + 8)
            if adresse <= rva < adresse + max(taille_v, taille_brute):
                return rva - adresse + brut
        raise ValueError(f"RVA {rva:#x} hors des sections")

    base = decalage(rva_rsrc)

    def entrees(position):
        noms, ids = struct.unpack_from("<12xHH", image, base + position)
        for i in range(noms + ids):
            cle, valeur = struct.unpack_from("<II", image, base + position + 16 + 8 * i)
            if cle & 0x80000000:
                longueur = struct.unpack_from("<H", image, base + (cle & 0x7FFFFFFF))[0]
                debut = base + (cle & 0x7FFFFFFF) + 2
                cle = image[debut:debut + 2 * longueur].decode("utf-16-le")
            yield cle, valeur

    trouvees = {}
    for type_, v1 in entrees(0):
        for nom, v2 in entrees(v1 & 0x7FFFFFFF):
            for langue, v3 in entrees(v2 & 0x7FFFFFFF):
                rva, taille = struct.unpack_from("<II", image, base + v3)
                debut = decalage(rva)
                trouvees[(type_, nom, langue)] = image[debut:debut + taille]
    return trouvees


def verifier_manifeste(texte):
    erreurs = []
    try:
        racine = ET.fromstring(texte)
    except ET.ParseError as e:
        return [f"le manifeste n'est pas du XML : {e}"]

    def valeurs(balise):
        return [(e.get("Id") or e.get("level") or (e.text or "")).strip()
                for e in racine.iter() if e.tag.rsplit("}", 1)[-1] == balise]

    attendus = [("supportedOS", WINDOWS_10_11, "Windows 10 et 11 parmi les systèmes"),
                ("dpiAwareness", "PerMonitorV2", "la sensibilité au DPI de Qt (PerMonitorV2)"),
                ("activeCodePage", "UTF-8", "UTF-8 comme page de code ANSI"),
                ("requestedExecutionLevel", "asInvoker", "le niveau asInvoker")]
    for balise, attendu, quoi in attendus:
        if attendu.lower() not in (v.lower() for v in valeurs(balise)):
            erreurs.append(f"le manifeste ne déclare pas {quoi} ({balise} : {valeurs(balise)})")
    return erreurs


def verifier_version(bloc, version):
    texte = bloc.decode("utf-16-le", errors="replace")
    erreurs = []
    if "040C04B0" not in texte.upper():
        erreurs.append("les textes de la version ne sont pas en français (bloc 040C04B0)")
    # VarFileInfo\Translation: the language, then the code page (1200, UTF-16).
    m = re.search(r"Translation\0+", texte)
    if not m or bloc[2 * m.end():2 * m.end() + 4] != struct.pack("<HH", FRANCAIS, 1200):
        erreurs.append("la traduction déclarée n'est pas 0x040C, 1200")
    if not re.search(r"FileVersion\0+" + re.escape(version) + r"\0", texte):
        erreurs.append(f"FileVersion n'est pas {version}")
    return erreurs


def main():
    chemin, version = sys.argv[1], sys.argv[2]
    with open(chemin, "rb") as f:
        image = f.read()
    try:
        trouvees = ressources(image)
    except (ValueError, struct.error) as e:
        print(f"ÉCHEC : {chemin} : {e}", file=sys.stderr)
        return 1
    erreurs = []
    manifestes = {k: v for k, v in trouvees.items() if k[0] == RT_MANIFEST}
    if list(manifestes) != [(RT_MANIFEST, 1, k[2]) for k in manifestes] or len(manifestes) != 1:
        erreurs.append(f"pas un seul manifeste d'application (id 1) : {sorted(manifestes)}")
    for texte in manifestes.values():
        erreurs += verifier_manifeste(texte)
    versions = {k: v for k, v in trouvees.items() if k[0] == RT_VERSION}
    if [k[2] for k in versions] != [FRANCAIS]:
        erreurs.append("la version n'est pas rangée sous le français (France), 0x040C : langues "
                       + ", ".join(f"{k[2]:#06x}" for k in versions))
    for bloc in versions.values():
        erreurs += verifier_version(bloc, version)
    for e in erreurs:
        print(f"ÉCHEC : {chemin} : {e}", file=sys.stderr)
    if not erreurs:
        print(f"{chemin} : manifeste et version en français ({version})")
    return 1 if erreurs else 0


if __name__ == "__main__":
    sys.exit(main())
