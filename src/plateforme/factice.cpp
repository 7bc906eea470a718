#include "plateforme/factice.h"

#include <algorithm>
#include <cerrno>

namespace ibead {

namespace {

// Listing and sizes go to the real files, through the machine's own code.
Plateforme& systeme() {
    static const std::unique_ptr<Plateforme> p = plateforme_systeme();
    return *p;
}

} // namespace

std::vector<std::string> PlateformeFactice::lecteurs() {
    if (panne && panne("lecteurs", "")) {
        return {};
    }
    std::vector<std::string> racines;
    for (const auto& d : disques) {
        racines.push_back(d.racine);
    }
    return racines;
}

Resultat<std::string> PlateformeFactice::dossier_courant(const std::string& lecteur) {
    if (panne) {
        if (auto e = panne("dossier_courant", lecteur)) {
            return *e;
        }
    }
    const auto d = std::find_if(disques.begin(), disques.end(),
                                [&](const Lecteur& l) { return l.racine == lecteur; });
    if (d == disques.end()) {
        return echec_errno(Etape::dossier, ENODEV);
    }
    if (!d->pret) {
        return echec_errno(Etape::dossier, ENXIO); // no medium, not ready
    }
    if (!d->courant) {
        return d->racine;
    }
    // A folder other than a root is written without its separator.
    std::string dossier = *d->courant;
    while (dossier.size() > 1 && dossier.back() == '/') {
        dossier.pop_back();
    }
    return dossier;
}

bool PlateformeFactice::est_racine(const std::string& dossier) {
    return std::any_of(disques.begin(), disques.end(),
                       [&](const Lecteur& l) { return l.racine == dossier; });
}

Resultat<std::vector<std::string>> PlateformeFactice::lister(const std::string& dossier,
                                                             const std::string& nom) {
    if (panne) {
        if (auto e = panne("lister", dossier)) {
            return *e;
        }
    }
    return systeme().lister(dossier, nom);
}

Resultat<std::uint64_t> PlateformeFactice::taille(const std::string& chemin) {
    if (panne) {
        if (auto e = panne("taille", chemin)) {
            return *e;
        }
    }
    return systeme().taille(chemin);
}

Resultat<void> PlateformeFactice::fixer_attributs(const std::string& chemin, Attributs a) {
    if (panne) {
        if (auto e = panne("fixer_attributs", chemin)) {
            return *e;
        }
    }
    // A file that is not there has no attributes to set.
    if (const auto t = systeme().taille(chemin); !t) {
        return Echec{Etape::attributs, t.echec().code};
    }
    attributs[chemin] = a;
    return {};
}

Resultat<Attributs> PlateformeFactice::lire_attributs(const std::string& chemin) {
    if (panne) {
        if (auto e = panne("lire_attributs", chemin)) {
            return *e;
        }
    }
    if (const auto t = systeme().taille(chemin); !t) {
        return Echec{Etape::attributs, t.echec().code};
    }
    const auto trouve = attributs.find(chemin);
    return trouve == attributs.end() ? Attributs{} : trouve->second;
}

} // namespace ibead
