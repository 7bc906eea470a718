#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the benchmark results as one table: path, median, target, met.

Reads the JSON files that scripts/bench leaves in the folder given as argument. Medians
are taken over the repetitions of each benchmark; a path whose program did not run is
listed as not measured.
"""
import json
import os
import statistics
import sys

dossier = sys.argv[1]


def charger(nom):
    chemin = os.path.join(dossier, nom + ".json")
    if not os.path.exists(chemin):
        return None
    with open(chemin, encoding="utf-8") as f:
        return json.load(f)


def repetitions(donnees):
    """run_name -> list of per-repetition entries (aggregates left out)."""
    runs = {}
    if donnees is None:
        return runs
    for b in donnees.get("benchmarks", []):
        if b.get("run_type") != "iteration":
            continue
        # "BM_x/arg/iterations:1/manual_time" (or real_time) is listed as "BM_x/arg".
        nom = "/".join(p for p in b["run_name"].split("/")
                       if p not in ("manual_time", "real_time")
                       and not p.startswith("iterations:"))
        runs.setdefault(nom, []).append(b)
    return runs


ECHELLE = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def en_ns(b):
    return b["real_time"] * ECHELLE[b["time_unit"]]


coeur = repetitions(charger("bench_coeur"))
fenetre = repetitions(charger("bench_fenetre"))
demarrage = charger("bench_demarrage")

lignes = []  # (path, median text, target text, verdict)


def texte_duree(ns):
    if ns < 1e3:
        return f"{ns:.1f} ns"
    if ns < 1e6:
        return f"{ns / 1e3:.1f} µs"
    return f"{ns / 1e6:.2f} ms"


def ligne_temps(runs, nom, libelle, cible_ns=None, cible_texte=None):
    entrees = runs.get(nom)
    if not entrees:
        lignes.append((libelle, "non mesuré", cible_texte or "—", "—"))
        return
    erreurs = [e for e in entrees if e.get("error_occurred")]
    if erreurs:
        lignes.append((libelle, "erreur: " + erreurs[0].get("error_message", ""),
                       cible_texte or "—", "non"))
        return
    m = statistics.median(en_ns(e) for e in entrees)
    if cible_ns is None:
        lignes.append((libelle, texte_duree(m), "aucune", "—"))
    else:
        lignes.append((libelle, texte_duree(m), cible_texte, "oui" if m < cible_ns else "NON"))


def compteur(runs, nom, cle):
    entrees = [e for e in runs.get(nom, []) if not e.get("error_occurred") and cle in e]
    return [e[cle] for e in entrees]


# Encodings, one field each.
for nom, libelle in [
    ("BM_option_ecrire", "encodage option, écriture (mode_repetition)"),
    ("BM_option_lire", "encodage option, lecture (mode_repetition)"),
    ("BM_frequence_ecrire", "encodage fréquence, écriture (preset 8)"),
    ("BM_frequence_lire", "encodage fréquence, lecture (preset 8)"),
    ("BM_freq_courante_copier", "copie vers freq_courante"),
    ("BM_bande_ecrire", "encodage bande, écriture (courbe 3, bande 2)"),
    ("BM_bande_lire", "encodage bande, lecture (courbe 3, bande 2)"),
    ("BM_niveau_ecrire", "encodage niveau, écriture (true_bass)"),
    ("BM_niveau_lire", "encodage niveau, lecture (true_bass)"),
    ("BM_contraste_ecrire", "encodage contraste, écriture"),
    ("BM_contraste_lire", "encodage contraste, lecture"),
]:
    ligne_temps(coeur, nom, libelle)

ligne_temps(fenetre, "BM_fin_init/meme_fichier", "fin_init, même fichier (fenêtre offscreen)",
            1e6, "< 1 ms")
ligne_temps(fenetre, "BM_fin_init/deux_fichiers",
            "fin_init, deux fichiers en alternance (fenêtre)", 1e6, "< 1 ms")
ligne_temps(coeur, "BM_ecriture_en_place", "écriture en place + fsync, fichier sur tmpfs")

n_sys = compteur(coeur, "BM_balayage_systeme", "lecteurs")
n_sys = f"{int(n_sys[0])} lecteurs" if n_sys else "?"
ligne_temps(coeur, "BM_balayage_factice_50", "balayage, 50 lecteurs factices (appels plateforme)")
ligne_temps(fenetre, "BM_balayage_form1_factice_50",
            "balayage de Form1, 50 lecteurs factices (sans i-bead)")
ligne_temps(coeur, "BM_balayage_trois_muets",
            "balayage, 3 lecteurs muets et l'i-bead (délai de 3 s)", 4e9, "< 4 s")
ligne_temps(coeur, "BM_balayage_systeme", f"balayage, table de montage réelle ({n_sys})")
ligne_temps(fenetre, "BM_balayage_form1_systeme",
            f"balayage de Form1, table de montage réelle ({n_sys}, sans i-bead)")

ligne_temps(fenetre, "BM_remplir_villes", "remplissage des villes, 36 000 villes (~4 Mo)",
            100e6, "< 100 ms")
ecarts = compteur(fenetre, "BM_remplir_villes", "ecart_max_ms")
if ecarts:
    m, pire = statistics.median(ecarts), max(ecarts)
    lignes.append(("  plus long écart entre deux tours de boucle d'événements",
                   f"{m:.2f} ms (pire {pire:.2f})", "≤ 50 ms", "oui" if pire <= 50 else "NON"))
else:
    lignes.append(("  plus long écart entre deux tours de boucle d'événements", "non mesuré",
                   "≤ 50 ms", "—"))
ligne_temps(coeur, "BM_stations_ouvrir", "  liste seule : ouverture")
ligne_temps(coeur, "BM_stations_lire_tout", "  liste seule : ouverture et lecture des 36 000 enregistrements")
ligne_temps(coeur, "BM_stations_elements", "  liste seule : 36 000 éléments de ville (element_ville)")
ligne_temps(fenetre, "BM_recherche_ville_200",
            "recherche d'une ville de 200 stations (choix → liste)", 10e6, "≤ 10 ms")
ecarts = compteur(fenetre, "BM_recherche_ville_200", "ecart_pire_ms")
if ecarts:
    lignes.append(("  plus long écart entre deux tours de boucle d'événements",
                   f"{statistics.median(ecarts):.2f} ms (pire {max(ecarts):.2f})", "aucune", "—"))

LIBELLES_PHASES = {
    "main": "exec et liens dynamiques, jusqu'à main",
    "application": "QApplication",
    "icone": "icône du programme",
    "langue et police": "traduction de Qt et police",
    "form1": "construction de Form1",
    "form_load": "Form_Load (balayage, chargement, villes)",
    "peint": "show jusqu'à la première peinture",
}


def texte_paires(d, cle):
    """Median of the pair ratios and their spread (quartiles, then extremes)."""
    e = d.get(cle + "_dispersion")
    if e is None:
        return f"{d[cle]:.2f} ×"
    return (f"{e['mediane']:.2f} × (quartiles {e['q1']:.2f}–{e['q3']:.2f}, "
            f"extrêmes {e['min']:.2f}–{e['max']:.2f})")


def ligne_paires(d, libelle, cle, cible):
    if cle not in d:
        lignes.append((libelle, "non mesuré", f"≤ {cible:.2f} × en paires".replace(".", ","), "—"))
        return
    lignes.append((libelle, texte_paires(d, cle), f"≤ {cible:.2f} × en paires".replace(".", ","),
                   "oui" if d[cle] <= cible else "NON"))


if demarrage is None:
    for libelle, cible in [("démarrage complet jusqu'à la fenêtre affichée", "≤ 1,2 × sans logique"),
                           ("mémoire de pointe, écart avec la fenêtre vide", "≤ 15 Mio")]:
        lignes.append((libelle, "non mesuré", cible, "—"))
else:
    d = demarrage
    ib, vi, vt = d["ibead"], d["vide"], d["vide_texte"]
    sl = d["sans_logique"]
    lv = d.get("ibead_livree")
    mo = d.get("octets_liste", 0) / 1e6
    lignes.append((f"démarrage complet, station_fm2.csv de 36 000 villes ({mo:.1f} Mo), "
                   f"{d['lecteurs']}", f"{ib['ms']:.1f} ms", "", ""))
    phases_vide = dict(vi["phases"])
    for nom, ms in ib["phases"]:
        ref = f" (vide {phases_vide[nom]:.1f})" if nom in phases_vide else ""
        lignes.append((f"  dont {LIBELLES_PHASES.get(nom, nom)}", f"{ms:.1f} ms{ref}", "", ""))
    # What a user compares with: the same window, shown without scan, load or towns.
    phases_sl = dict(sl["phases"])
    detail = ", ".join(f"{court} {phases_sl[n]:.1f}"
                       for n, court in (("langue et police", "langue et police"),
                                        ("form1", "Form1"), ("peint", "show")) if n in phases_sl)
    lignes.append(("  la même fenêtre Form1, montrée sans son démarrage (sans logique)",
                   f"{sl['ms']:.1f} ms (dont {detail})", "référence", "—"))
    # Judged pair by pair: the machine's speed drifts less within a pair.
    ligne_paires(d, "  rapport démarrage (36 000 villes) / fenêtre sans logique",
                 "rapport_paires_logique", 1.2)
    if lv is not None:
        lignes.append(("démarrage complet, liste livrée", f"{lv['ms']:.1f} ms "
                       f"(dont Form_Load {dict(lv['phases']).get('form_load', 0):.1f})", "", ""))
        ligne_paires(d, "  rapport démarrage (liste livrée) / fenêtre sans logique",
                     "rapport_paires_livree", 1.05)
    lignes.append((f"fenêtre Qt à un label {d['largeur']}x{d['hauteur']}, lancée de même",
                   f"{vt['ms']:.1f} ms (dont show {dict(vt['phases']).get('peint', 0):.1f})",
                   "référence", "—"))
    ligne_paires(d, "  rapport fenêtre sans logique / fenêtre à un label",
                 "rapport_paires_fenetre", 1.3)
    lignes.append((f"fenêtre Qt vide {d['largeur']}x{d['hauteur']}, lancée de même",
                   f"{vi['ms']:.1f} ms", "aucune", "—"))
    lignes.append(("  rapport démarrage (36 000 villes) / fenêtre vide",
                   texte_paires(d, "rapport_paires"), "aucune", "—"))
    lignes.append(("  mémoire de pointe de la fenêtre sans logique",
                   f"{sl['rss_kib'] / 1024:.1f} Mio", "", ""))
    ecart = (ib["rss_kib"] - vi["rss_kib"]) / 1024
    lignes.append(("  mémoire de pointe (max RSS)",
                   f"{ib['rss_kib'] / 1024:.1f} Mio (vide {vi['rss_kib'] / 1024:.1f}, "
                   f"avec label {vt['rss_kib'] / 1024:.1f})", "", ""))
    lignes.append(("  écart de mémoire de pointe avec la fenêtre vide", f"{ecart:+.1f} Mio",
                   "≤ 15 Mio", "oui" if ecart <= 15 else "NON"))

entetes = ("chemin", "médiane", "cible", "atteinte")
largeurs = [max(len(str(l[i])) for l in lignes + [entetes]) for i in range(4)]


def imprimer(l):
    print(" | ".join(str(c).ljust(largeurs[i]) for i, c in enumerate(l)).rstrip())


imprimer(entetes)
print("-+-".join("-" * w for w in largeurs))
for l in lignes:
    imprimer(l)
