#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later
"""LISEZ-MOI.html made from the user's guide, as the Windows folder ships it: it opens on the
Windows part and leaves out the parts and passages marked as Linux's only, so that no
command, path or word of Linux or of the sources is left in it, and it says what a Windows
user needs; every picture and link of the page opens a file that was copied beside it, and
each is the source tree's file the guide points to from docs/.
  lisez_moi.py SOURCES"""
import html
import os
import re
import subprocess
import sys
import tempfile

sources = sys.argv[1]
try:
    import markdown  # noqa: F401  (Debian's python3-markdown, as the Windows install needs)
except ImportError:
    print("python3-markdown is not installed (apt install python3-markdown): nothing to check")
    sys.exit(77)

echecs = []
script = os.path.join(sources, "cmake", "lisez-moi.py")

# What the Windows page must never say: Linux's commands and paths, its desktop's tools, the
# demo player and the developers' files, which the zip does not hold. Each with a line that
# shows it, for the check of the check below.
LINUX = [
    (r"\bLinux\b", "Sous Linux, tout va bien."),
    (r"\blsblk\b", "`lsblk -o NAME,LABEL` montre le disque."),
    (r"\budisksctl\b", "`udisksctl mount -b /dev/sdb1` le monte."),
    (r"\bmount\b", "`sudo mount /dev/sdb1 /mnt` le monte."),
    (r"\bsudo\b", "`sudo apt install fatattr`"),
    (r"\bapt(-get)? install\b", "`apt-get install mtools`"),
    (r"(^|[\s`(])/(media|mnt|proc|dev|usr|opt|etc|home)/", "Ouvrez `/media/marie/IBEAD/`."),
    (r"~/", "Dans `~/Applications/`."),
    (r"\$USER\b|\$HOME\b", "Dans `/tmp/$USER`."),
    (r"\bls -", "`ls -la` doit le montrer."),
    (r"\bscripts/", "Lancez `scripts/demo`."),
    (r"\bOrca\b", "Orca lit la fenêtre."),
    (r"\bdémonstration\b", "Le baladeur de démonstration."),
    (r"\b(README|CONTRIBUTING)\.md\b", "Voir `CONTRIBUTING.md`."),
    (r"-Linux\.tar\.gz\b", "L'archive `reglages-ibead-1.3-Linux.tar.gz`."),
]
# What it must say, for Windows: where the player shows, how to see its hidden file, where
# the backup lies, which screen readers read the window.
WINDOWS = ["Explorateur", "lecteur", "Éléments masqués",
           "Masquer les fichiers protégés du système d'exploitation",
           "à côté de reglages-ibead.exe", "NVDA", "Narrateur"]


def page_de(texte, dossier):
    """The page's text, without its markup, made from a guide."""
    guide = os.path.join(dossier, "guide.md")
    with open(guide, "w", encoding="utf-8") as f:
        f.write(texte)
    subprocess.run([sys.executable, script, guide, dossier], check=True)
    with open(os.path.join(dossier, "LISEZ-MOI.html"), encoding="utf-8") as f:
        return html.unescape(re.sub(r"<[^>]+>", "", f.read()))


def linux_dans(texte):
    return [motif for motif, _ in LINUX if re.search(motif, texte, re.M)]


# The check of the check: each example is caught when it is in the page, and a passage
# marked as Linux's only takes it out.
DEBUT, FIN = "<!-- LISEZ-MOI.html : sans ce qui suit -->", "<!-- LISEZ-MOI.html : fin -->"
for motif, exemple in LINUX:
    with tempfile.TemporaryDirectory() as d:
        gardee = page_de(f"# Guide\n\n## Windows\n\nRien.\n\n{exemple}\n", d)
    with tempfile.TemporaryDirectory() as d:
        otee = page_de(f"# Guide\n\n## Windows\n\nRien.\n\n{DEBUT}\n{exemple}\n{FIN}\n", d)
    if motif not in linux_dans(gardee):
        echecs.append(f"« {exemple} » n'est pas vu par {motif}")
    if linux_dans(otee):
        echecs.append(f"« {exemple} », dans un passage marqué, reste dans la page")
# A passage left open would take the rest of the guide away: refused.
with tempfile.TemporaryDirectory() as d:
    guide = os.path.join(d, "guide.md")
    with open(guide, "w", encoding="utf-8") as f:
        f.write(f"# Guide\n\n## Windows\n\n{DEBUT}\nSous Linux.\n")
    if subprocess.run([sys.executable, script, guide, d], capture_output=True).returncode == 0:
        echecs.append("un passage jamais fermé est accepté")

guide = os.path.join(sources, "docs", "guide.md")
with open(guide, encoding="utf-8") as f:
    texte = f.read()
# Each target as a path of the source tree, as the guide points to it from docs/.
cibles = {os.path.relpath(os.path.normpath(os.path.join(sources, "docs", l)), sources)
          for l in re.findall(r"\]\((?![a-z]+:|#)([^)\s]+)\)", texte)}
# The parts that the zip has nothing for (Linux's install, the demo player).
linux = re.findall(r"(?m)^## (.+)\n<!-- LISEZ-MOI.html : sans cette partie -->$", texte)
if not linux:
    echecs.append("le guide ne marque aucune partie propre à Linux")
with tempfile.TemporaryDirectory() as dossier:
    subprocess.run([sys.executable, script, guide, dossier], check=True)
    with open(os.path.join(dossier, "LISEZ-MOI.html"), encoding="utf-8") as f:
        page = f.read()
    liens = {html.unescape(l) for l in re.findall(r'(?:src|href)="(?![a-z]+:|#)([^"]+)"', page)}
    titres = [html.unescape(t) for t in re.findall(r"<h2[^>]*>(.*?)</h2>", page)]
    lu = html.unescape(re.sub(r"<[^>]+>", "", page))
    for motif in linux_dans(lu):
        m = re.search(motif, lu, re.M)
        extrait = " ".join(lu[max(0, m.start() - 50):m.end() + 30].split())
        echecs.append(f"la page parle de Linux ou des sources ({motif}) : « {extrait} »")
    for attendu in WINDOWS:
        if attendu not in " ".join(lu.split()):
            echecs.append(f"la page ne dit pas « {attendu} »")
    if titres[:1] != ["Windows"]:
        echecs.append(f"la page ne commence pas par la partie Windows : {titres[:2]}")
    for titre in linux:
        if titre in titres:
            echecs.append(f"la partie « {titre} », propre à Linux, est dans la page")
    if not any(l.endswith(".png") for l in liens):
        echecs.append("la page ne montre aucune image")
    for lien in sorted(liens):
        copie = os.path.join(dossier, lien)
        if lien not in cibles:
            echecs.append(f"{lien} : le guide ne pointe vers aucun fichier de ce nom")
        elif not os.path.isfile(copie):
            echecs.append(f"{lien} : aucun fichier à côté de la page")
        elif open(copie, "rb").read() != open(os.path.join(sources, lien), "rb").read():
            echecs.append(f"{lien} n'est pas le fichier des sources")
for e in echecs:
    print(f"ÉCHEC : {e}", file=sys.stderr)
sys.exit(1 if echecs else 0)
