# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later
"""The user part of README.md (all before the line "---" that precedes "# Pour les
développeurs") as one HTML page that Windows opens with a double-click, with the pictures
and files it links to copied beside it under the same relative paths.
  lisez-moi.py README.md FOLDER     writes FOLDER/LISEZ-MOI.html and FOLDER/docs/..."""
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
th, td { border: 1px solid #bbb; padding: .25em .5em; text-align: left; vertical-align: top; }
.windows { background: #eef4ff; border: 1px solid #9bb7e0; padding: .5em 1em; }"""


def partie_utilisateur(texte):
    m = re.search(r"^---\s*\n+# Pour les développeurs", texte, re.M)
    if not m:
        sys.exit("lisez-moi: README.md has no '---' line before '# Pour les développeurs'")
    return texte[:m.start()]


def main():
    readme, dossier = sys.argv[1], sys.argv[2]
    racine = os.path.dirname(os.path.abspath(readme))
    with open(readme, encoding="utf-8") as f:
        texte = partie_utilisateur(f.read())
    corps = markdown.markdown(texte, extensions=["tables", "fenced_code", "toc", "sane_lists"],
                              output_format="html")
    titre = re.search(r"^# (.+)$", texte, re.M).group(1)
    page = (
        '<!DOCTYPE html>\n<html lang="fr">\n<head>\n<meta charset="utf-8">\n'
        f"<title>{html.escape(titre)}</title>\n<style>\n{STYLE}\n</style>\n</head>\n<body>\n"
        '<p class="windows">Sous Windows, voyez d\'abord la partie '
        '<a href="#windows">Windows</a> : comment lancer le programme et ce que contient son '
        "dossier.</p>\n"
        f"{corps}\n</body>\n</html>\n"
    )
    # Only files of the source tree: pictures and links to them, never an address.
    liens = sorted(set(re.findall(r'(?:src|href)="(?![a-z]+:|#)([^"]+)"', corps)))
    os.makedirs(dossier, exist_ok=True)
    for lien in liens:
        source = os.path.normpath(os.path.join(racine, html.unescape(lien)))
        if not source.startswith(racine + os.sep) or not os.path.isfile(source):
            sys.exit(f"lisez-moi: {lien} is not a file of the source tree")
        cible = os.path.join(dossier, os.path.relpath(source, racine))
        os.makedirs(os.path.dirname(cible), exist_ok=True)
        shutil.copyfile(source, cible)
    with open(os.path.join(dossier, "LISEZ-MOI.html"), "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    main()
