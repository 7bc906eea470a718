#include "balayage.h"

#include <utility>

namespace ibead::banc {

std::string balayer(Plateforme& p) {
    const char sep = p.separateur();
    std::string dossier;  // what the folder list shows
    std::string acceptee; // accepted root
    for (const std::string& lecteur : p.lecteurs()) {
        if (auto d = p.dossier_courant(lecteur); d.ok()) {
            dossier = d.valeur();
        }
        if (!dossier.empty()) {
            if (auto f = p.lister(dossier, "settings.dat"); f.ok() && f->size() == 1) {
                std::string trouve = dossier;
                if (trouve.back() != sep) {
                    trouve += sep;
                }
                if (p.est_racine(trouve)) {
                    acceptee = std::move(trouve);
                }
            }
        }
    }
    return acceptee;
}

} // namespace ibead::banc
