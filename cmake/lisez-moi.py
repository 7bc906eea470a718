# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later
"""The user's guide as one HTML page that Windows opens with a double-click, with the
pictures and files it links to copied beside it, each at its path in the source tree; the
links are rewritten to those paths, as the page sits at the top of the folder.
The page is for the Windows folder: its "## Windows" part comes first, right after the
introduction, and what speaks of Linux or of the sources alone is left out: the parts marked
LINUX_SEULEMENT (a comment under their title: the Linux install, the demo player) and the
lines between DEBUT_SANS and FIN_SANS (comments on lines of their own).
  lisez-moi.py docs/guide.md FOLDER     writes FOLDER/LISEZ-MOI.html and FOLDER/docs/..."""
import html
import os
import re
import shutil
import sys

import markdown  # Debian's python3-markdown

STYLE = """body { font-family: "Segoe UI", "DejaVu Sans", sans-serif; max-width: 52em;
  margin: 1em auto; padding: 0 1em; line-height: 1.45; color: #222; }
img { max-width: 100%; border: 1px solid #ccc; }
code, pre { font-family: Consolas, "DejaVu Sans Mono", monospace; background: #f4f4f4; }
pre { padding: .6em; overflow-x: auto; }
table { border-collapse: collapse; }
th, td { border: 1px solid #bbb; padding: .25em .5em; text-align: left; vertical-align: top; }"""

LINUX_SEULEMENT = "<!-- LISEZ-MOI.html : sans cette partie -->"
DEBUT_SANS = "<!-- LISEZ-MOI.html : sans ce qui suit -->"
FIN_SANS = "<!-- LISEZ-MOI.html : fin -->"


def sans_passages(texte):
    """The text without its DEBUT_SANS ... FIN_SANS passages."""
    gardees, dedans = [], False
    for numero, ligne in enumerate(texte.splitlines(keepends=True), 1):
        marque = ligne.strip()
        if marque == DEBUT_SANS:
            if dedans:
                sys.exit(f"lisez-moi: line {numero}: a passage opened inside another")
            dedans = True
        elif marque == FIN_SANS:
            if not dedans:
                sys.exit(f"lisez-moi: line {numero}: a passage closed but never opened")
            dedans = False
        elif not dedans:
            gardees.append(ligne)
    if dedans:
        sys.exit("lisez-moi: a passage is never closed")
    return "".join(gardees)


def pour_windows(texte):
    """The guide's parts in the Windows page's order, without the Linux-only ones."""
    parties = re.split(r"(?m)^(?=## )", sans_passages(texte))
    intro, parties = parties[0], parties[1:]
    gardees = [p for p in parties if LINUX_SEULEMENT not in p]
    windows = [p for p in gardees if p.startswith("## Windows\n")]
    if len(windows) != 1:
        sys.exit("lisez-moi: the guide has no single '## Windows' part")
    return intro + "".join(windows + [p for p in gardees if p is not windows[0]])


# The source tree: this script is in its cmake/ folder.
RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    guide, dossier = sys.argv[1], sys.argv[2]
    depart = os.path.dirname(os.path.abspath(guide))
    with open(guide, encoding="utf-8") as f:
        texte = pour_windows(f.read())
    corps = markdown.markdown(texte, extensions=["tables", "fenced_code", "toc", "sane_lists"],
                              output_format="html")
    titre = re.search(r"^# (.+)$", texte, re.M).group(1)

    # Only files of the source tree: pictures and links to them, never an address.
    copies = {}

    def relocaliser(m):
        lien = html.unescape(m.group(2))
        source = os.path.normpath(os.path.join(depart, lien))
        if not source.startswith(RACINE + os.sep) or not os.path.isfile(source):
            sys.exit(f"lisez-moi: {lien} is not a file of the source tree")
        cible = os.path.relpath(source, RACINE).replace(os.sep, "/")
        copies[cible] = source
        return f'{m.group(1)}="{html.escape(cible)}"'

    corps = re.sub(r'(src|href)="(?![a-z]+:|#)([^"]+)"', relocaliser, corps)
    page = (
        '<!DOCTYPE html>\n<html lang="fr">\n<head>\n<meta charset="utf-8">\n'
        f"<title>{html.escape(titre)}</title>\n<style>\n{STYLE}\n</style>\n</head>\n<body>\n"
        f"{corps}\n</body>\n</html>\n"
    )
    os.makedirs(dossier, exist_ok=True)
    for cible, source in sorted(copies.items()):
        chemin = os.path.join(dossier, cible)
        os.makedirs(os.path.dirname(chemin), exist_ok=True)
        shutil.copyfile(source, chemin)
    with open(os.path.join(dossier, "LISEZ-MOI.html"), "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    main()
