# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later
"""Which third-party parts of Qt are in which shipped Qt DLL, read from the notices/ folder
that scripts/qt-windows keeps beside the built Qt: sources-compilees (the translation units
that the build compiled) and every qt_attribution.json of Qt's tree."""
import json
import os
import posixpath

# The shipped Qt DLLs: the source folder of each, and the module name that
# qt_attribution.json gives to the parts under src/3rdparty that it links.
DLL_QT = {
    "Qt6Core.dll": ("src/corelib/", "qtcore"),
    "Qt6Gui.dll": ("src/gui/", "qtgui"),
    "Qt6Widgets.dll": ("src/widgets/", "qtwidgets"),
    "platforms/qwindows.dll": ("src/plugins/platforms/windows/", None),
    "styles/qwindowsvistastyle.dll": ("src/plugins/styles/windowsvista/", None),
}

# Third-party code that reaches a DLL through an #include (or as a resource) of a file that
# is compiled: a list of translation units cannot show it. Read in Qt 6.4.2's source.
_CRYPTO = "src/corelib/tools/qcryptographichash.cpp"
_MAC = "src/corelib/tools/qmessageauthenticationcode.cpp"
INCLUS = {
    "src/3rdparty/blake2": [_CRYPTO, _MAC],
    "src/3rdparty/easing": ["src/corelib/tools/qeasingcurve.cpp"],
    "src/3rdparty/icc": ["src/gui/painting/qpdf.cpp"],
    "src/3rdparty/md4": [_CRYPTO],
    "src/3rdparty/md5": [_CRYPTO],
    "src/3rdparty/pcre2/src/sljit": ["src/3rdparty/pcre2/src/pcre2_jit_compile.c"],
    "src/3rdparty/rfc6234": [_CRYPTO, _MAC],
    "src/3rdparty/sha1": [_CRYPTO],
    "src/3rdparty/sha3": [_CRYPTO],
    "src/3rdparty/tinycbor": [
        "src/corelib/serialization/qcborstreamreader.cpp",
        "src/corelib/serialization/qcborstreamwriter.cpp",
    ],
    "src/corelib/text/qlocale_data_p.h": ["src/corelib/text/qlocale.cpp"],
    "src/corelib/text/qunicodetables.cpp": ["src/corelib/text/qstring.cpp"],  # by qchar.cpp
    "src/corelib/time/qtimezoneprivate_data_p.h": ["src/corelib/time/qtimezoneprivate.cpp"],
    "src/gui/text/qfontsubset_agl.cpp": ["src/gui/text/qfontsubset.cpp"],
    "util/gradientgen/webgradients.css": ["src/gui/painting/qbrush.cpp"],
}


def _sous(chemin, dossier):
    return chemin == dossier or chemin.startswith(dossier.rstrip("/") + "/")


class Partie:
    """One entry of a qt_attribution.json."""

    def __init__(self, json_chemin, e):
        self.json = json_chemin
        base = posixpath.dirname(json_chemin)
        self.id = e.get("Id", "")
        self.nom = e.get("Name", self.id)
        self.version = e.get("Version", "")
        self.licence = e.get("License", e.get("LicenseId", ""))
        self.licence_id = e.get("LicenseId", "")
        self.copyright = e.get("Copyright", "").strip()
        self.module = e.get("QDocModule")
        if e.get("Path"):
            self.portee = [posixpath.normpath(posixpath.join(base, e["Path"]))]
        elif e.get("Files"):
            self.portee = [posixpath.normpath(posixpath.join(base, f.strip(",")))
                           for f in e["Files"].split()]
        else:
            self.portee = [base]
        fichiers = e.get("LicenseFiles") or ([e["LicenseFile"]] if e.get("LicenseFile") else [])
        self.fichiers_licence = [posixpath.normpath(posixpath.join(base, f)) for f in fichiers]


def parties(notices):
    """Every entry of every qt_attribution.json kept in notices/source, in path order."""
    source = os.path.join(notices, "source")
    trouves = []
    for dossier, _, noms in os.walk(source):
        if "qt_attribution.json" in noms:
            trouves.append(os.path.relpath(os.path.join(dossier, "qt_attribution.json"), source))
    resultat = []
    for rel in sorted(p.replace(os.sep, "/") for p in trouves):
        with open(os.path.join(source, rel), encoding="utf-8") as f:
            donnees = json.loads(f.read(), strict=False)
        for e in donnees if isinstance(donnees, list) else [donnees]:
            resultat.append(Partie(rel, e))
    return resultat


def sources_compilees(notices):
    with open(os.path.join(notices, "sources-compilees"), encoding="utf-8") as f:
        return [l.strip() for l in f if l.strip()]


def dll_des_parties(notices):
    """{dll: [Partie]} for the DLLs of DLL_QT, and the compiled third-party folders that no
    entry covers (a part without a notice)."""
    compilees = sources_compilees(notices)
    toutes = parties(notices)
    par_dll = {dll: [] for dll in DLL_QT}
    for p in toutes:
        unites = set()
        for portee in p.portee:
            unites.update(s for s in compilees if _sous(s, portee))
            for cle, inclus_par in INCLUS.items():
                if _sous(portee, cle) or _sous(cle, portee):
                    unites.update(s for s in inclus_par if s in compilees)
        for dll, (dossier, module) in DLL_QT.items():
            if any(_sous(u, dossier) or (u.startswith("src/3rdparty/") and module == p.module)
                   for u in unites):
                par_dll[dll].append(p)
    couverts = [q for p in toutes for q in p.portee]
    orphelins = sorted({"/".join(s.split("/")[:3]) for s in compilees
                        if s.startswith("src/3rdparty/")
                        and not any(_sous(s, c) for c in couverts)})
    return par_dll, orphelins


def zip_de(chemin_qt):
    """Where a licence file of Qt's tree goes in the zip: its path in Qt's tree under
    licences/qt/, ending in .txt or .md so that it opens on a double-click."""
    nom = "licences/qt/" + chemin_qt
    return nom if nom.endswith((".txt", ".md")) else nom + ".txt"


def notices_requises(notices, p):
    """(zip path, cached file) of each licence file of a part, and the files that the
    cache lacks."""
    source = os.path.join(notices, "source")
    requis, manquants = [], []
    for f in p.fichiers_licence:
        if os.path.isfile(os.path.join(source, f)):
            requis.append((zip_de(f), os.path.join(source, f)))
        else:
            manquants.append(f)
    return requis, manquants
