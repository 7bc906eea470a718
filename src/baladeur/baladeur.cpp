// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "baladeur/baladeur.h"

#include "plateforme/balayage.h"

#include <utility>

namespace ibead {

namespace {

bool finit_par(const std::string& texte, const std::string& fin) {
    return texte.size() >= fin.size() &&
           texte.compare(texte.size() - fin.size(), fin.size(), fin) == 0;
}

// Spaces only, as the root's own trimming does; a tab stays.
std::string sans_espaces(const std::string& texte) {
    const auto debut = texte.find_first_not_of(' ');
    if (debut == std::string::npos) {
        return {};
    }
    const auto fin = texte.find_last_not_of(' ');
    return texte.substr(debut, fin - debut + 1);
}

std::string avec_separateur(std::string dossier, char separateur) {
    if (!finit_par(dossier, std::string(1, separateur))) {
        dossier += separateur;
    }
    return dossier;
}

} // namespace

std::string dossier_du_programme(Plateforme& plateforme) {
    return avec_separateur(plateforme.dossier_programme(), plateforme.separateur());
}

Baladeur::Baladeur(Plateforme& plateforme)
    : plateforme_(plateforme), dossier_programme_(dossier_du_programme(plateforme)) {}

Resultat<std::string, Panne>
Baladeur::trouver(const std::function<void(const std::string& trouve)>& apres_listage) {
    auto [racine, nom] = balayer(plateforme_, nom_settings, apres_listage);
    if (racine.empty()) {
        return Panne{Pas::recherche, {}, {}};
    }
    racine = avec_separateur(sans_espaces(racine), plateforme_.separateur());
    // The name as the drive lists it: a FAT drive on Linux may show SETTINGS.DAT.
    chemin_ibead_ = racine + nom;
    chemin_actif_ = chemin_ibead_;
    charge_la_sauvegarde_ = false;
    racine_ = racine;
    return racine;
}

void Baladeur::designer(std::string chemin) {
    chemin_ibead_ = std::move(chemin);
    chemin_actif_ = chemin_ibead_;
    charge_la_sauvegarde_ = false;
    // A file named by the user has no drive root to be checked before a write.
    racine_.clear();
}

Resultat<std::uint64_t, Panne> Baladeur::mesurer() {
    auto t = plateforme_.taille(chemin_ibead_);
    if (!t) {
        return Panne{Pas::mesure, chemin_ibead_, t.echec()};
    }
    return t.valeur();
}

Resultat<std::size_t, Panne> Baladeur::charger_image() {
    auto lus = plateforme_.lire_fichier(chemin_actif_, tampon_,
                                        charge_la_sauvegarde_ ? Lien::suivi : Lien::refuse);
    if (!lus) {
        return Panne{Pas::lecture, chemin_actif_, lus.echec()};
    }
    if (lus.valeur() > 0) {
        image_remplie_ = true;
    }
    return lus.valeur();
}

Resultat<void, Panne> Baladeur::ecrire() {
    // Asked again at each write: on Linux the mount table says it, on Windows the drive.
    if (!racine_.empty() && !plateforme_.est_racine(racine_)) {
        return Panne{Pas::connexion, chemin_ibead_,
                     echec_ibead(Etape::ouverture, Erreur::plus_connecte)};
    }
    chemin_actif_ = chemin_ibead_;
    charge_la_sauvegarde_ = false;
    const std::string chemin = chemin_ibead_;
    const Attributs proteges{true, true, true};

    if (const auto t = plateforme_.taille(chemin); !t) {
        return Panne{Pas::mesure, chemin, t.echec()};
    }
    // After a failure the file, if still there, gets its protection back.
    auto echoue = [&](Pas pas, const Echec& echec) {
        if (plateforme_.taille(chemin)) {
            (void)plateforme_.fixer_attributs(chemin, proteges);
        }
        return Panne{pas, chemin, echec};
    };
    if (const auto r = plateforme_.fixer_attributs(chemin, Attributs{true, true, false}); !r) {
        return echoue(Pas::deprotection, r.echec());
    }
    if (const auto r = plateforme_.ecrire_fichier(chemin, tampon_, nullptr, Lien::refuse); !r) {
        return echoue(Pas::ecriture, r.echec());
    }
    if (const auto r = plateforme_.fixer_attributs(chemin, proteges); !r) {
        // Once more: the bytes are there, the protection should be too.
        return echoue(Pas::protection, r.echec());
    }
    return {};
}

Resultat<void, Panne> Baladeur::sauvegarder() {
    const std::string chemin = chemin_sauvegarde();
    if (!image_remplie_) {
        return Panne{Pas::sauvegarde, chemin, echec_ibead(Etape::ecriture, Erreur::rien_de_lu)};
    }
    bool nouvelle = false;
    if (const auto r = plateforme_.ecrire_fichier(chemin, tampon_, &nouvelle, Lien::suivi); !r) {
        // A backup created by this failed write (a full disk) holds nothing: removed, it
        // cannot pass for a backup later.
        if (nouvelle) {
            (void)plateforme_.supprimer(chemin);
        }
        return Panne{Pas::sauvegarde, chemin, r.echec()};
    }
    return {};
}

std::string Baladeur::chemin_sauvegarde() {
    std::string nom = nom_settings;
    if (const auto l = plateforme_.lister(dossier_programme_, nom, Lien::suivi);
        l && l->size() == 1 && l->front() != nom) {
        nom = l->front();
    }
    return dossier_programme_ + nom;
}

bool Baladeur::sauvegarde_presente() {
    const auto l = plateforme_.lister(dossier_programme_, nom_settings, Lien::suivi);
    return l && l->size() == 1;
}

Resultat<std::size_t, Panne> Baladeur::restaurer() {
    chemin_actif_ = chemin_sauvegarde();
    charge_la_sauvegarde_ = true;
    return charger_image();
}

} // namespace ibead
