# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the licences/ folder of the Windows zip: Qt's licence texts and the notices of
each third-party part compiled into the shipped Qt DLLs (from the notices/ folder that
scripts/qt-windows keeps beside the built Qt), the Debian copyright of each package that
another shipped file comes from, what Qt this is and where its source is, and an index.
  licences-windows.py QT_DIR FOLDER SOURCE_ARCHIVE SOURCE_SHA256 [ZIP_PATH=SYSTEM_FILE...]
FOLDER is the folder of reglages-ibead.exe; SOURCE_ARCHIVE the name of the program's source
archive, published beside the zip, and SOURCE_SHA256 its SHA-256 ("" when not known); each
ZIP_PATH=SYSTEM_FILE names a shipped file (relative to FOLDER) and the system file that it
was copied from. Debian's source packages are offered as the files that scripts/qt-windows
keeps in QT_DIR/sources-debian/ and that scripts/paquets publishes in sources-tierces/."""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import textwrap

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import notices_qt  # noqa: E402


def ecrire_texte(chemin, lignes):
    # UTF-8 with a BOM and CRLF: Notepad shows the accents, whatever its version.
    os.makedirs(os.path.dirname(chemin), exist_ok=True)
    with open(chemin, "w", encoding="utf-8-sig", newline="\r\n") as f:
        f.write("\n".join(lignes) + "\n")


def copier(source, dossier, rel):
    cible = os.path.join(dossier, *rel.split("/"))
    os.makedirs(os.path.dirname(cible), exist_ok=True)
    shutil.copyfile(source, cible)


def paquet_de(chemin):
    """The Debian package that installed a file, and its version."""
    vrai = os.path.realpath(chemin)
    sortie = subprocess.run(["dpkg-query", "-S", vrai], capture_output=True, text=True)
    if sortie.returncode != 0:
        sys.exit(f"licences-windows: no Debian package holds {vrai}")
    paquet = sortie.stdout.split(":")[0].strip()
    version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", paquet],
                             capture_output=True, text=True, check=True).stdout.strip()
    return paquet, version


def win(rel):
    return rel.replace("/", "\\")


def sources_de(paquet):
    """Debian's source packages of a binary package, with their versions: its own, then
    those it is built from (Built-Using: gcc-mingw-w64 is the packaging of gcc-12's code)."""
    sortie = subprocess.run(["dpkg-query", "-W",
                             "-f=${source:Package} ${source:Version}\n${Built-Using}", paquet],
                            capture_output=True, text=True, check=True).stdout
    propre, construit_depuis = sortie.split("\n", 1)
    sources = [tuple(propre.split())]
    for entree in construit_depuis.split(","):
        m = re.fullmatch(r"\s*(\S+) \(= ([^)]+)\)\s*", entree)
        if m:
            sources.append((m.group(1), m.group(2)))
    return sources


# What each shipped system file's Debian copyright file names for it, checked against that
# file: (the line that must be in it, the licence, where its text is).
LICENCES_SYSTEME = {
    "libstdc++-6.dll": ("GCC RUNTIME LIBRARY EXCEPTION",
                        "GPL-3.0-or-later avec l'exception GCC Runtime Library 3.1",
                        "GPL-3.0.txt ; l'exception : {copyright}"),
    "libgcc_s_seh-1.dll": ("GCC RUNTIME LIBRARY EXCEPTION",
                           "GPL-3.0-or-later avec l'exception GCC Runtime Library 3.1",
                           "GPL-3.0.txt ; l'exception : {copyright}"),
    "libwinpthread-1.dll": ("Files: mingw-w64-libraries/winpthreads/*\nCopyright: 2011-2016 "
                            "mingw-w64 project\nLicense: expat",
                            "MIT (expat), avec des parties BSD-3-Clause et du domaine public",
                            "{copyright}, paragraphes mingw-w64-libraries/winpthreads"),
    "qtbase_fr.qm": ("License: GPL-3 with Qt-1.0 exception",
                     "GPL-3.0 avec l'exception Qt 1.0",
                     "GPL-3.0.txt ; l'exception : {copyright}"),
    "DejaVuSans.ttf": ("License: bitstream-vera",
                       "licence Bitstream Vera (les changements de DejaVu sont dans le domaine"
                       " public)", "{copyright}"),
}


def sources_publiees(qt, paquet, version):
    """The files of a Debian source package kept in the Qt cache, with their SHA-256."""
    dossier = os.path.join(qt, "sources-debian", f"{paquet}_{version}")
    if not os.path.isdir(dossier):
        return []
    fichiers = []
    for nom in sorted(os.listdir(dossier)):
        with open(os.path.join(dossier, nom), "rb") as f:
            fichiers.append((nom, hashlib.sha256(f.read()).hexdigest()))
    return fichiers


# The source packages offered as published beside the zip: {(package, version): files}.
PUBLIEES = {}


def offre_source(qt, paquet, version):
    """Where a Debian source package is: beside the zip when it was kept, else Debian's."""
    fichiers = sources_publiees(qt, paquet, version)
    if fichiers:
        PUBLIEES[(paquet, version)] = fichiers
        lignes = [f"  sa source / its source : le paquet source Debian {paquet} {version},",
                  "  publié à côté de cette archive, dans sources-tierces / published beside",
                  "  this archive, in sources-tierces (SHA-256) :"]
        lignes += [f"    {nom}\n      {somme}" for nom, somme in fichiers]
        return lignes
    return [f"  sa source / its source : le paquet source Debian {paquet} {version}",
            f"  (apt-get source {paquet}={version} ;",
            f"  https://snapshot.debian.org/package/{paquet}/{version}/)"]


def main():
    qt, dossier, archive_source, somme_source = sys.argv[1:5]
    systeme = [a.split("=", 1) for a in sys.argv[5:]]
    notices = os.path.join(qt, "notices")
    licences = os.path.join(dossier, "licences")
    shutil.rmtree(licences, ignore_errors=True)

    with open(os.path.join(notices, "paquet-source"), encoding="utf-8") as f:
        nom_paquet, version_deb = f.read().split()
    version_qt = version_deb.split("+")[0]
    # Qt's source tarballs are large: hashed once.
    sources_qt = sources_publiees(qt, nom_paquet, version_deb)
    if sources_qt:
        PUBLIEES[(nom_paquet, version_deb)] = sources_qt
    with open(os.path.join(notices, "options"), encoding="utf-8") as f:
        options = " ".join(l.strip() for l in f if l.strip())

    source = os.path.join(notices, "source")
    copier(os.path.join(source, "LICENSES", "LGPL-3.0-only.txt"), dossier, "licences/LGPL-3.0.txt")
    copier(os.path.join(source, "LICENSES", "GPL-3.0-only.txt"), dossier, "licences/GPL-3.0.txt")
    copier(os.path.join(source, "LICENSES", "BSD-3-Clause.txt"), dossier,
           "licences/qt/LICENSES/BSD-3-Clause.txt")
    copier(os.path.join(notices, "debian-copyright"), dossier, "licences/qt/debian-copyright.txt")

    index = [
        "Licences des fichiers de ce dossier / Licences of the files in this folder",
        "=" * 74,
        "",
        "Pour chaque fichier du programme : ce qu'il contient, sa licence et où en lire le",
        "texte (chemins relatifs au dossier licences). / For each file: what it holds, its",
        "licence and where its text is (paths relative to the licences folder).",
        "",
        "reglages-ibead.exe",
        "  Réglages i-bead, (c) 2026 Les développeurs de Réglages i-bead,",
        "  GPL-3.0-or-later : GPL-3.0.txt ; sa source, avec scripts/qt-windows qui a",
        "  construit le Qt de ce dossier / its source, with scripts/qt-windows : le fichier",
        f"  {archive_source}, publié à côté de cette archive / published beside this",
        "  archive" + (f" (SHA-256 {somme_source})" if somme_source else " (SHA-256 : SHA256SUMS)")
        + " ;",
        "  avec le point d'entrée de Qt (src/entrypoint/qtentrypoint_win.cpp),",
        "  (c) 2019 The Qt Company Ltd., BSD-3-Clause : qt\\LICENSES\\BSD-3-Clause.txt",
        "",
        "reglages-ibead-cli.exe",
        "  Réglages i-bead en ligne de commande, (c) 2026 Les développeurs de Réglages",
        "  i-bead, GPL-3.0-or-later : GPL-3.0.txt ; sa source / its source : le fichier",
        f"  {archive_source}, publié à côté de cette archive / published beside this",
        "  archive" + (f" (SHA-256 {somme_source})" if somme_source else " (SHA-256 : SHA256SUMS)")
        + ".",
        "",
    ]
    par_dll, orphelins = notices_qt.dll_des_parties(notices)
    if orphelins:
        sys.exit("licences-windows: compiled into Qt without a qt_attribution.json: "
                 + ", ".join(orphelins))
    for dll in sorted(par_dll):
        if not os.path.isfile(os.path.join(dossier, *dll.split("/"))):
            continue
        index += [win(dll),
                  f"  Qt {version_qt} (voir Qt.txt / see Qt.txt), (c) The Qt Company Ltd. et",
                  "  d'autres contributeurs, LGPL-3.0 : LGPL-3.0.txt, GPL-3.0.txt ; détail par",
                  "  fichier source / per source file : qt\\debian-copyright.txt"]
        if par_dll[dll]:
            index.append("  contient aussi / also holds :")
        for p in par_dll[dll]:
            requis, manquants = notices_qt.notices_requises(notices, p)
            if manquants:
                sys.exit(f"licences-windows: {p.id}: the Qt cache lacks " + ", ".join(manquants))
            for rel, fichier in requis:
                copier(fichier, dossier, rel)
            titre = f"  - {p.nom}" + (f" {p.version}" if p.version else "")
            index.append(titre + f" ({p.id}, {p.portee[0]})")
            for ligne in p.copyright.splitlines():
                index.append("      " + ligne.strip())
            textes = ", ".join(win(r[len("licences/"):]) for r, _ in requis)
            index.append(f"      {p.licence or 'domaine public / public domain'}"
                         + (f" : {textes}" if textes else ""))
        index.append("")

    for rel, fichier in systeme:
        paquet, version = paquet_de(fichier)
        copyright_txt = f"{paquet}\\copyright.txt"
        copyright_systeme = os.path.join("/usr/share/doc", paquet, "copyright")
        copier(copyright_systeme, dossier, f"licences/{paquet}/copyright.txt")
        nom = rel.split("/")[-1]
        if nom not in LICENCES_SYSTEME:
            sys.exit(f"licences-windows: no licence known for {rel}")
        attendu, licence, texte = LICENCES_SYSTEME[nom]
        with open(copyright_systeme, encoding="utf-8") as f:
            if attendu not in f.read():
                sys.exit(f"licences-windows: {copyright_systeme} no longer says: {attendu}")
        index += [win(rel),
                  f"  du paquet Debian / from the Debian package {paquet} {version} ;",
                  f"  copyright : {copyright_txt}",
                  f"  licence : {licence} : {texte.format(copyright=copyright_txt)}"]
        sources = sources_de(paquet)
        index += offre_source(qt, *sources[0])
        for nom_source, version_source in sources[1:]:
            index.append(f"  construit à partir de / built from {nom_source} {version_source} :")
            index += offre_source(qt, nom_source, version_source)
        index.append("")
    # What sources-tierces holds, said once before the files: exactly these packages.
    if PUBLIEES:
        contenu = [
            "Le dossier sources-tierces, publié à côté de cette archive, contient exactement",
            "les paquets source Debian que voici (chacun son .dsc et ses archives, nommés plus",
            "bas avec leur SHA-256), ceux des parties de ce dossier sous GPL ou LGPL, et rien",
            "d'autre. / The sources-tierces folder, published beside this archive, holds",
            "exactly these Debian source packages (each its .dsc and tarballs, named below",
            "with their SHA-256), those of the GPL and LGPL parts of this folder, and nothing",
            "else:",
        ]
        contenu += [f"  {paquet} {version}" for paquet, version in sorted(PUBLIEES)]
        debut = index.index("reglages-ibead.exe")
        index[debut:debut] = contenu + [""]
    ecrire_texte(os.path.join(licences, "LISEZ-MOI.txt"), index)

    dlls = ", ".join(win(d) for d in sorted(par_dll)
                     if os.path.isfile(os.path.join(dossier, *d.split("/"))))
    options_lignes = textwrap.wrap(options, 84, break_on_hyphens=False)
    qt_txt = [
        "La bibliothèque Qt de ce dossier / The Qt library in this folder",
        "=" * 64,
        "",
        "Les fichiers",
        f"    {dlls}",
        f"sont Qt {version_qt}, construit à partir du paquet source de Debian {nom_paquet},",
        f"version {version_deb},",
        "pour Windows 64 bits avec MinGW-w64 (g++ 12 de Debian 12, threads posix), par le",
        "script scripts/qt-windows des sources de Réglages i-bead, avec ces options de",
        "configuration :",
        "",
        *("    " + l for l in options_lignes),
        "",
        "Qt est (c) The Qt Company Ltd. et d'autres contributeurs, et vous est fourni ici",
        "sous la licence GNU LGPL version 3 (LGPL-3.0.txt, qui complète GPL-3.0.txt).",
        "Le code d'autres projets que Qt contient est listé, avec sa licence, dans",
        "LISEZ-MOI.txt.",
        "",
        "Les sources de ce Qt, correctifs de Debian compris :",
        *(["  - à côté de cette archive, dans sources-tierces (SHA-256) :"]
          + [f"      {nom}\n        {somme}" for nom, somme in sources_qt]
          + [f"    dpkg-source -x {nom_paquet}_{version_deb}.dsc les décompresse, correctifs",
             "    de Debian appliqués ;"]
          if sources_qt else []),
        f"  - sur Debian 12 : apt-get source {nom_paquet}={version_deb}",
        f"  - https://snapshot.debian.org/package/{nom_paquet}/{version_deb}/",
        f"  - https://sources.debian.org/src/{nom_paquet}/{version_deb}/",
        "",
        f"Les scripts qui l'ont construit (scripts/qt-windows) sont dans {archive_source},",
        "publié à côté de cette archive.",
        "",
        "Vous pouvez remplacer ces DLL par votre propre construction de Qt (modifiée ou non),",
        f"faite à partir de ces sources : Qt {version_qt}, avec le même compilateur et les mêmes",
        "options, puis ses DLL copiées à la place de celles-ci (les extensions dans",
        "platforms\\ et styles\\). Le programme charge les DLL de son dossier.",
        "",
        "English: these DLLs are Qt " + version_qt + ", built from Debian's source package",
        f"{nom_paquet} {version_deb} with the options above, for 64-bit Windows with",
        "MinGW-w64 (Debian 12's g++ 12, posix threads). Qt is licensed to you under the GNU",
        "LGPL version 3 (LGPL-3.0.txt, with GPL-3.0.txt). The source: in sources-tierces,",
        f"beside this archive, and its build scripts in {archive_source}; also through the",
        "commands and addresses above. You may replace these DLLs with your own build of that Qt",
        "(modified or not), made with the same compiler and options.",
    ]
    ecrire_texte(os.path.join(licences, "Qt.txt"), qt_txt)


if __name__ == "__main__":
    main()
