#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later
"""LISEZ-MOI.html made from the user's guide, as the Windows folder ships it: it opens on the
Windows part and leaves out the parts marked as Linux's only; every picture
and link of the page opens a file that was copied beside it, and each is the source tree's
file the guide points to from docs/.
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
    subprocess.run([sys.executable, os.path.join(sources, "cmake", "lisez-moi.py"), guide,
                    dossier], check=True)
    with open(os.path.join(dossier, "LISEZ-MOI.html"), encoding="utf-8") as f:
        page = f.read()
    liens = {html.unescape(l) for l in re.findall(r'(?:src|href)="(?![a-z]+:|#)([^"]+)"', page)}
    titres = [html.unescape(t) for t in re.findall(r"<h2[^>]*>(.*?)</h2>", page)]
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
