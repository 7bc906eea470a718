#include "plateforme/balayage.h"

#include <utility>
#include <vector>

namespace ibead {

Joueur balayer(Plateforme& p, const std::string& nom,
               const std::function<void(const std::string& trouve)>& apres_listage) {
    const char separateur = p.separateur();
    Joueur joueur;
    std::string dossier; // the folder the hidden folder list shows
    // The drive list is taken once, before the first pass.
    for (const std::string& lecteur : p.lecteurs()) {
        if (auto d = p.dossier_courant(lecteur)) {
            dossier = d.valeur();
        }
        std::vector<std::string> fichiers;
        if (!dossier.empty()) {
            if (auto l = p.lister(dossier, nom)) {
                fichiers = std::move(l.valeur());
            }
        }
        const bool trouve = fichiers.size() == 1;
        if (apres_listage) {
            apres_listage(trouve ? dossier : std::string());
        }
        if (!trouve) {
            continue;
        }
        // A find counts only at a root; one elsewhere leaves an earlier root in place.
        // Asked once per find: on Linux each answer reads the mount table.
        std::string racine = dossier;
        if (racine.back() != separateur) {
            racine += separateur;
        }
        if (p.est_racine(racine)) {
            joueur.racine = std::move(racine);
            joueur.nom = std::move(fichiers.front());
        }
    }
    return joueur;
}

} // namespace ibead
