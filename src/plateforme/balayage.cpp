// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plateforme/balayage.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace ibead {

void Plateforme::sonder(const std::vector<std::string>& lecteurs, const std::string& nom,
                        const std::function<void(std::size_t, Sondage)>& reponse) {
    for (std::size_t k = 0; k < lecteurs.size(); ++k) {
        Sondage s{dossier_courant(lecteurs[k]), echec_errno(Etape::listage, ENOENT)};
        if (s.dossier && !s.dossier.valeur().empty()) {
            s.fichiers = lister(s.dossier.valeur(), nom, Lien::refuse);
        }
        reponse(k, std::move(s));
    }
}

Trouvaille balayer(Plateforme& p, const std::string& nom,
                   const std::function<void(const std::string& trouve)>& apres_listage) {
    const char separateur = p.separateur();
    Trouvaille baladeur;
    std::string dossier;               // the folder the hidden folder list shows
    std::vector<std::string> fichiers; // what the file list shows of it
    // The drive list is taken once, before the first pass.
    const std::vector<std::string> lecteurs = p.lecteurs();
    p.sonder(lecteurs, nom, [&](std::size_t, Sondage&& s) {
        // A drive that cannot be opened leaves the folder, and so its listing, as the
        // drive before it put them.
        if (s.dossier) {
            dossier = std::move(s.dossier.valeur());
            fichiers.clear();
            if (s.fichiers) {
                fichiers = std::move(s.fichiers.valeur());
            }
        }
        const bool trouve = !dossier.empty() && fichiers.size() == 1;
        if (apres_listage) {
            apres_listage(trouve ? dossier : std::string());
        }
        if (!trouve) {
            return;
        }
        // A find counts only at a root; one elsewhere leaves an earlier root in place.
        // A drive's own root, as just listed, is one: only another folder is asked about,
        // since on Linux each answer reads the mount table again.
        std::string racine = dossier;
        if (racine.back() != separateur) {
            racine += separateur;
        }
        if (std::find(lecteurs.begin(), lecteurs.end(), racine) != lecteurs.end() ||
            p.est_racine(racine)) {
            baladeur.racine = std::move(racine);
            baladeur.nom = fichiers.front();
        }
    });
    return baladeur;
}

} // namespace ibead
