#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the real window as a screen reader would, under Xvfb with an accessibility bus.

The program is started on the demo player (scripts/demo, in a private mount namespace) and
found on the AT-SPI bus. Every page is opened as a screen reader user would (the page
button's action), then every control of that page must be shown with its name and role,
and no control of another page may be shown. The keyboard is then used alone, through the
X server: Tab order, Enter on a preset box, Enter on a station.

Run inside dbus-run-session (tests/a11y/run does). Argument: the program's executable.
"""

import os
import re
import select
import signal
import subprocess
import sys
import threading
import time
import unicodedata

import pyatspi

RACINE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TITRE = "Vornel firm. 3.226 (V1.2.)"

BOUTON = "push button"
RADIO = "radio button"
BARRE = "scroll bar"
TEXTE = "text"
LISTE = "list"
COMBO = "combo box"
ETIQUETTE = "label"
CADRE = "panel"

# Always shown, whatever the page.
FENETRE = [(BOUTON, n) for n in (
    "Général", "Fréquences FM", "Paramètres", "Egaliseur", "WOW-SRS-3D",
    "lire i-bead", "Ecrire i-bead", "Lire sauvegarde", "Sauvegarde", "Fin")]


def radios(*noms):
    return [(RADIO, n) for n in noms]


def page_generale(racine):
    return ([(ETIQUETTE, "questions et bugs :ibead@example.org"),
             (ETIQUETTE, "Mise à jour éventuelle :https://example.org/ibead"),
             (ETIQUETTE, "Disque ibead trouvé :"),
             (ETIQUETTE, racine),
             (CADRE, "A<>B-Rec"), (CADRE, "Contraste"),
             (BARRE, "Contraste"),
             (ETIQUETTE, "7")]  # the demo player's contrast
            + radios("SRS-WOW-3D", "Enregistrement", "Saut dossier", "Saut 10 plages",
                     "retour 5 secondes"))


PAGE_FM = ([(CADRE, "Fréquences FM"),
            (BOUTON, "valide les fréquences FM"),
            (COMBO, "Ville"), (LISTE, "Stations"),
            (ETIQUETTE, "Sélectionnez une des 15 fréquences FM puisSélectionnez votre ville , "
                        "puis sélectionnez une station de radio. Vous pouvez alors double-cliquer "
                        "sur le nom de la station  choisie  pour transférer la fréquence radio. "
                        "dans la case sélectionnée. Vous pouvez également modifier à la main "
                        "chacune des cases.")]
           + [(ETIQUETTE, str(k)) for k in range(1, 16)]
           + [(TEXTE, f"Fréquence {k}") for k in range(1, 16)]
           + [(RADIO, f"Présélection {k}") for k in range(1, 16)])

PAGE_EGALISEUR = ([(CADRE, "Egaliseur"), (COMBO, "Courbe"),
                   (BOUTON, "Valeurs par défaut"), (BOUTON, "Mise à normal"),
                   (ETIQUETTE, "Egaliseur actif")]
                  + [(ETIQUETTE, n) for n in ("62", "250", "1K", "4K", "16K")]
                  + [(BARRE, "Bande " + n) for n in ("62", "250", "1K", "4K", "16K")]
                  + [(ETIQUETTE, "0")] * 5  # curve "normal" of the demo player
                  + radios("Normal", "Jazz", "Pop", "Rock", "Classique", "Extrême basse",
                           "Techno", "Dance", "Live (concert)", "Reggae", "Personnel", "Auto"))

PAGE_PARAMETRE = ([(CADRE, n) for n in (
    "Parametres", "Modes répétition", "Qualité d'enregistrement",
    "Vitesse défilement des titres", "extinction automatique", "Extinction rétroéclairage",
    "USB")]
    + radios("Normal", "Répétition 1", "Répétition tout", "shuffle", "Shuffle répété",
             "Aléatoire répété")
    + radios("8 Khz", "11 Khz", "16 Khz", "22 Khz", "32 Khz", "44 Khz", "48 Khz")
    + radios("X 1", "X 2", "X 3", "X 4", "X 6", "X 8")
    + radios("Inhibée", "1 mn", "2 mn", "5 mn", "10 mn")
    + radios("3 S", "5 Sec.", "10 Sec.", "20 Sec", "Allumé en permanence",
             "Eteint en permanece")
    + radios("I-Bead +charge", "Clef USB +charge"))

PAGE_SRS = ([(CADRE, n) for n in ("WOW-SRS", "True bass", "Son 3D", "Type d'écouteurs", "Focus")]
            + [(BARRE, "True bass"), (BARRE, "Son 3D"),
               (ETIQUETTE, "4"), (ETIQUETTE, "6")]  # the demo player's levels
            + radios("Mini écouteurs", "Ecouteurs", "Casque", "Baffles", "Enceintes",
                     "Grandes enceintes")
            + radios("Graves", "Aigües"))

# What must not be shown on another page: one control that only its own page has.
PROPRES = {
    "Général": (RADIO, "Saut dossier"),
    "Fréquences FM": (TEXTE, "Fréquence 1"),
    "Egaliseur": (BARRE, "Bande 62"),
    "Paramètres": (RADIO, "Shuffle répété"),
    "WOW-SRS-3D": (RADIO, "Casque"),
}


class Echec(Exception):
    pass


erreurs = []


def verifier(condition, message):
    if not condition:
        erreurs.append(message)
        print("  ÉCHEC :", message)
    return condition


def normaliser(texte):
    # Blanks around a caption are not read out.
    return unicodedata.normalize("NFC", (texte or "").strip())


def descendants(objet):
    for i in range(objet.childCount):
        enfant = objet.getChildAtIndex(i)
        if enfant is not None:
            yield enfant
            yield from descendants(enfant)


def montre(objet):
    return objet.getState().contains(pyatspi.STATE_SHOWING)


def nom_lu(objet):
    """The name a screen reader announces. A Qt combo box on Linux names itself by its
    text and carries its label on its edit field, as Orca reads it."""
    role = objet.getRoleName()
    if role == COMBO:
        for enfant in descendants(objet):
            if enfant.getRoleName() == TEXTE and normaliser(enfant.name):
                return normaliser(enfant.name)
    return normaliser(objet.name)


def controles_montres(fenetre):
    vus = []
    for o in descendants(fenetre):
        if not montre(o):
            continue
        role = o.getRoleName()
        # Items and edit fields of a combo or a list are read as part of it.
        parent = o.parent
        if parent is not None and parent.getRoleName() in (COMBO, LISTE):
            continue
        if role == LISTE and parent is not None and parent.getRoleName() == COMBO:
            continue
        vus.append((role, nom_lu(o)))
    return vus


def attendre(condition, delai=10.0, pas=0.1):
    fin = time.monotonic() + delai
    while time.monotonic() < fin:
        valeur = condition()
        if valeur:
            return valeur
        time.sleep(pas)
    return condition()


def trouver_fenetre():
    def chercher():
        bureau = pyatspi.Registry.getDesktop(0)
        for i in range(bureau.childCount):
            appli = bureau.getChildAtIndex(i)
            if appli is None or appli.name != "reglages-ibead":
                continue
            for j in range(appli.childCount):
                f = appli.getChildAtIndex(j)
                if f is not None and f.name == TITRE and montre(f):
                    return f
        return None
    return attendre(chercher, delai=30)


def trouver(fenetre, role, nom):
    for o in descendants(fenetre):
        if o.getRoleName() == role and nom_lu(o) == nom and montre(o):
            return o
    return None


def appuyer(fenetre, nom):
    """Presses a button through its accessible action, as a screen reader user does."""
    bouton = trouver(fenetre, BOUTON, nom)
    if bouton is None:
        raise Echec(f"bouton « {nom} » introuvable")
    action = bouton.queryAction()
    noms = [action.getName(i) for i in range(action.nActions)]
    action.doAction(noms.index("Press") if "Press" in noms else 0)


def comparer_page(fenetre, page, attendus):
    print(f"page « {page} »")
    vus = controles_montres(fenetre)
    restants = list(vus)
    for attendu in FENETRE + attendus:
        role, nom = attendu
        attendu = (role, normaliser(nom))
        if attendu in restants:
            restants.remove(attendu)
        else:
            verifier(False, f"{page} : {role} « {nom} » absent ou sans ce nom "
                            f"(même rôle : {sorted(n for r, n in vus if r == role)[:40]})")
    for autre, controle in PROPRES.items():
        if autre != page:
            role, nom = controle
            verifier((role, nom) not in vus, f"{page} : {role} « {nom} » de la page {autre} est montré")


# --- the keyboard, through the X server ------------------------------------------------

def touche(*noms):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *noms], check=True)
    time.sleep(0.15)


def focalise(fenetre):
    for o in descendants(fenetre):
        etat = o.getState()
        if (etat.contains(pyatspi.STATE_FOCUSED) and montre(o)
                and o.getRoleName() not in ("list item",)):
            # The edit field of a combo box stands for the combo box.
            if o.parent is not None and o.parent.getRoleName() == COMBO:
                return o.parent
            return o
    return None


def texte_de(objet):
    try:
        t = objet.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return None


def tabuler_jusqua(fenetre, role, nom, maximum=80):
    for _ in range(maximum):
        f = focalise(fenetre)
        if f is not None and f.getRoleName() == role and nom_lu(f) == nom:
            return f
        touche("Tab")
    raise Echec(f"la touche Tab n'atteint pas {role} « {nom} »")


def ordre_tabulation(fenetre, page, longueur=120):
    """Controls reached by Tab from the first page button, once round, on one page."""
    appuyer(fenetre, page)
    tabuler_jusqua(fenetre, BOUTON, "Général")
    sequence = []
    for _ in range(longueur):
        touche("Tab")
        f = focalise(fenetre)
        lu = (f.getRoleName(), nom_lu(f)) if f is not None else ("?", "?")
        if lu == (BOUTON, "Général"):
            return sequence
        sequence.append(lu)
    raise Echec(f"{page} : la touche Tab ne revient pas à « Général » : {sequence[:30]}")


def groupe(*noms):
    """An option group is one stop of the Tab key; the arrows move inside it."""
    return (RADIO, frozenset(noms))


# The reading order of each page: top to bottom, and left to right where controls stand
# side by side; a page of columns is read column by column.
TABULATION = {
    "Général": [groupe("SRS-WOW-3D", "Enregistrement", "Saut dossier", "Saut 10 plages",
                       "retour 5 secondes"),
                (BARRE, "Contraste")],
    "Fréquences FM": ([(TEXTE, f"Fréquence {k}") for k in range(1, 16)]
                      + [(BOUTON, "valide les fréquences FM"), (COMBO, "Ville"),
                         (LISTE, "Stations")]),
    "Egaliseur": ([(COMBO, "Courbe")]
                  + [(BARRE, "Bande " + n) for n in ("62", "250", "1K", "4K", "16K")]
                  + [(BOUTON, "Valeurs par défaut"), (BOUTON, "Mise à normal"),
                     groupe("Normal", "Jazz", "Pop", "Rock", "Classique", "Extrême basse",
                            "Techno", "Dance", "Live (concert)", "Reggae", "Personnel",
                            "Auto")]),
    "Paramètres": [groupe("Normal", "Répétition 1", "Répétition tout", "shuffle",
                          "Shuffle répété", "Aléatoire répété"),
                   groupe("8 Khz", "11 Khz", "16 Khz", "22 Khz", "32 Khz", "44 Khz", "48 Khz"),
                   groupe("X 1", "X 2", "X 3", "X 4", "X 6", "X 8"),
                   groupe("Inhibée", "1 mn", "2 mn", "5 mn", "10 mn"),
                   groupe("3 S", "5 Sec.", "10 Sec.", "20 Sec", "Allumé en permanence",
                          "Eteint en permanece"),
                   groupe("I-Bead +charge", "Clef USB +charge")],
    "WOW-SRS-3D": [(BARRE, "True bass"), (BARRE, "Son 3D"),
                   groupe("Mini écouteurs", "Ecouteurs", "Casque", "Baffles", "Enceintes",
                          "Grandes enceintes"),
                   groupe("Graves", "Aigües")],
}
# The FM page's preset buttons are one group, one stop among the rows of boxes.
GROUPE_PRESELECTIONS = groupe(*(f"Présélection {k}" for k in range(1, 16)))


def correspond(lu, attendu):
    role, nom = attendu
    return lu[0] == role and (lu[1] in nom if isinstance(nom, frozenset) else lu[1] == nom)


def boutons_de_fenetre(fenetre):
    """The window's buttons in their rows, those that can take the focus now."""
    noms = [n for _, n in FENETRE if n != "Général"]
    return [(BOUTON, n) for n in noms
            if trouver(fenetre, BOUTON, n).getState().contains(pyatspi.STATE_ENABLED)]


def etat_controles(fenetre):
    """What the user can see of every control: names, checks, values, texts."""
    etat = []
    for o in descendants(fenetre):
        role = o.getRoleName()
        vu = [role, normaliser(o.name), o.getState().contains(pyatspi.STATE_CHECKED)]
        if role == BARRE:
            vu.append(o.queryValue().currentValue)
        elif role == TEXTE:
            vu.append(texte_de(o))
        etat.append(tuple(vu))
    # The order of children follows the stacking of the pages, which page switches change.
    return sorted(etat, key=repr)


def essai_tabulation(fenetre):
    print("ordre de tabulation")
    avant = etat_controles(fenetre)
    for page, attendu_page in TABULATION.items():
        sequence = ordre_tabulation(fenetre, page)
        if page == "Fréquences FM":
            # The preset group's stop may sit at any row, once.
            places = [i for i, lu in enumerate(sequence) if correspond(lu, GROUPE_PRESELECTIONS)]
            if verifier(len(places) == 1, f"{page} : les présélections ne sont pas un seul arrêt "
                                          f"de la touche Tab ({len(places)})"):
                del sequence[places[0]]
        attendu = boutons_de_fenetre(fenetre) + attendu_page
        ok = len(sequence) == len(attendu) and all(
            correspond(lu, a) for lu, a in zip(sequence, attendu))
        verifier(ok, f"{page} : ordre de la touche Tab\n      lu      : {sequence}\n"
                     f"      attendu : {[(r, n if isinstance(n, str) else sorted(n)[0] + '…') for r, n in attendu]}")
    # Focus alone changes nothing: a tour of every page leaves every control as it was.
    apres = etat_controles(fenetre)
    verifier(apres == avant, "la touche Tab a changé des contrôles : avant "
             f"{[a for a in avant if a not in apres][:8]}, après {[a for a in apres if a not in avant][:8]}")


def essai_clavier(fenetre):
    print("clavier")
    appuyer(fenetre, "Fréquences FM")
    attendre(lambda: trouver(fenetre, TEXTE, "Fréquence 3"))
    boite3 = trouver(fenetre, TEXTE, "Fréquence 3")
    boite5 = trouver(fenetre, TEXTE, "Fréquence 5")
    boite4 = trouver(fenetre, TEXTE, "Fréquence 4")
    avant3, avant4, avant5 = texte_de(boite3), texte_de(boite4), texte_de(boite5)

    # Enter on box 3 chooses it, as a click does, and types nothing.
    tabuler_jusqua(fenetre, TEXTE, "Fréquence 3")
    touche("Return")
    verifier(texte_de(boite3) == avant3, "Entrée dans « Fréquence 3 » a changé son texte")
    # Focus alone chooses nothing: box 5 gets the focus only.
    tabuler_jusqua(fenetre, TEXTE, "Fréquence 5")

    # Enter on a station copies it into the chosen box, as a double-click does.
    liste = tabuler_jusqua(fenetre, LISTE, "Stations")
    touche("Home")
    touche("Down")
    choisi = station_choisie(liste)
    if not verifier(choisi is not None, "aucune station sélectionnée au clavier dans « Stations »"):
        return
    frequence = normaliser(choisi.name).split(" ")[0]
    touche("Return")
    verifier(attendre(lambda: texte_de(boite3) == frequence, delai=3),
             f"Entrée sur « {choisi.name} » n'a pas mis {frequence} dans « Fréquence 3 » "
             f"(il y a « {texte_de(boite3)} »)")
    verifier(texte_de(boite5) == avant5, "la case qui avait seulement le focus a changé")
    # The next transfer goes to the box after the chosen one.
    touche("Down")
    suivant = station_choisie(liste)
    if verifier(suivant is not None and suivant.name != choisi.name,
                "la flèche vers le bas ne choisit pas la station suivante"):
        attendu4 = normaliser(suivant.name).split(" ")[0]
        touche("KP_Enter")
        verifier(attendre(lambda: texte_de(boite4) == attendu4, delai=3),
                 f"Entrée sur une deuxième station n'a pas rempli « Fréquence 4 » "
                 f"(il y a « {texte_de(boite4)} », avant « {avant4} »)")


def station_choisie(liste):
    for item in descendants(liste):
        if item.getRoleName() == "list item" and item.getState().contains(pyatspi.STATE_SELECTED):
            return item
    return None


# --- start and stop ----------------------------------------------------------------------

def demarrer_xvfb():
    """An X server on a display of its own, far from those a desktop or another test uses."""
    for essai in range(20):
        numero = 200 + (os.getpid() + essai * 7) % 700
        if os.path.exists(f"/tmp/.X{numero}-lock") or os.path.exists(f"/tmp/.X11-unix/X{numero}"):
            continue
        lecture, ecriture = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", f":{numero}", "-displayfd", str(ecriture), "-screen", "0", "1024x768x24",
             "-nolisten", "tcp"],
            pass_fds=(ecriture,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(ecriture)
        pret, _, _ = select.select([lecture], [], [], 20)
        lu = os.read(lecture, 64).decode().strip() if pret else ""
        os.close(lecture)
        ecran = f":{lu}" if lu else ""
        if ecran and xvfb.poll() is None and subprocess.run(
                ["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=ecran),
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
            return xvfb, ecran
        xvfb.kill()
        xvfb.wait()
    raise Echec("Xvfb ne démarre pas")


def demarrer_programme(programme, environnement):
    # A private mount namespace: the demo player's drive is seen by the program only and
    # goes away with it, whatever happens to this test.
    if os.geteuid() == 0:
        espace = ["unshare", "--mount", "--propagation", "private"]
    else:
        espace = ["unshare", "--map-root-user", "--mount", "--propagation", "private"]
    demo = subprocess.Popen(espace + [os.path.join(RACINE, "scripts", "demo"), programme],
                            env=environnement, stdin=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, start_new_session=True)
    # Everything the demo and the program write goes on to our error output, read by a
    # thread so that a full pipe can never stop the program.
    monte = threading.Event()
    trouve = []

    def relayer():
        for ligne in demo.stderr:
            sys.stderr.write(ligne)
            m = re.search(r"monté sur (.+)$", ligne.rstrip("\n"))
            if m and not monte.is_set():
                trouve.append(m.group(1))
                monte.set()
        monte.set()

    threading.Thread(target=relayer, daemon=True).start()
    if not monte.wait(60) or not trouve:
        raise Echec("le baladeur de démonstration n'a pas été monté")
    return demo, trouve[0].rstrip("/") + "/"


def cas(nom, fonction, bilan):
    """One case of the run: passes when it adds no failure."""
    avant = len(erreurs)
    try:
        fonction()
    except Echec as e:
        verifier(False, str(e))
    except Exception as e:  # a lost accessible object, a dead bus: that case fails
        verifier(False, f"{nom} : {type(e).__name__} {e}")
    bilan.append((nom, len(erreurs) == avant))


def main():
    if len(sys.argv) != 2:
        print("usage: lecteur_ecran.py PROGRAMME", file=sys.stderr)
        return 2
    programme = os.path.abspath(sys.argv[1])
    xvfb, ecran = demarrer_xvfb()
    environnement = dict(os.environ, DISPLAY=ecran, QT_QPA_PLATFORM="xcb",
                         QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    environnement.pop("WAYLAND_DISPLAY", None)
    os.environ["DISPLAY"] = ecran
    demo = None
    bilan = []
    try:
        demo, racine = demarrer_programme(programme, environnement)
        fenetre = trouver_fenetre()
        if fenetre is None:
            raise Echec("la fenêtre n'apparaît pas sur le bus d'accessibilité")
        subprocess.run(["xdotool", "search", "--sync", "--name", re.escape(TITRE),
                        "windowfocus", "--sync"], check=False, timeout=20,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def page(nom, attendus):
            def essai():
                appuyer(fenetre, nom)
                role, controle = PROPRES[nom]
                attendre(lambda: trouver(fenetre, role, controle))
                comparer_page(fenetre, nom, attendus)
            return essai

        for nom, attendus in (("Général", page_generale(racine)),
                              ("Fréquences FM", PAGE_FM),
                              ("Egaliseur", PAGE_EGALISEUR),
                              ("Paramètres", PAGE_PARAMETRE),
                              ("WOW-SRS-3D", PAGE_SRS)):
            cas("page " + nom, page(nom, attendus), bilan)
        # Back home: the home page's labels are shown again.
        cas("retour à Général", page("Général", page_generale(racine)), bilan)
        cas("clavier", lambda: essai_clavier(fenetre), bilan)
        cas("tabulation", lambda: essai_tabulation(fenetre), bilan)

        def finir():
            # "Fin" ends the program; the demo then unmounts its drive and exits 0.
            appuyer(fenetre, "Fin")
            try:
                code = demo.wait(timeout=20)
                verifier(code == 0, f"scripts/demo s'est terminé avec le code {code}")
            except subprocess.TimeoutExpired:
                verifier(False, "« Fin » n'a pas terminé le programme")
        cas("Fin", finir, bilan)
    except Echec as e:
        verifier(False, str(e))
        bilan.append(("démarrage", False))
    finally:
        if demo is not None and demo.poll() is None:
            os.killpg(demo.pid, signal.SIGTERM)
            try:
                demo.wait(timeout=20)
            except subprocess.TimeoutExpired:
                os.killpg(demo.pid, signal.SIGKILL)
        xvfb.terminate()
        xvfb.wait()

    for nom, reussi in bilan:
        print(f"  {'ok   ' if reussi else 'ÉCHEC'} {nom}")
    reussis = sum(1 for _, r in bilan if r)
    print(f"a11y: {reussis} passed, {len(bilan) - reussis} failed")
    return 0 if reussis == len(bilan) else 1


if __name__ == "__main__":
    sys.exit(main())
