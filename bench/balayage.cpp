#include "balayage.h"

namespace ibead::banc {

std::string balayer(Plateforme& p) {
    const char sep = p.separateur();
    std::string dossier;  // what the folder list shows
    std::string trouve;   // last found folder, never reset
    std::string acceptee; // accepted root
    bool vu = false;      // "/" alone is a root on Linux, but not one holding the file
    for (const std::string& lecteur : p.lecteurs()) {
        if (auto d = p.dossier_courant(lecteur); d.ok()) {
            dossier = d.valeur();
        }
        if (!dossier.empty()) {
            if (auto f = p.lister(dossier, "settings.dat"); f.ok() && f->size() == 1) {
                trouve = dossier;
                vu = true;
            }
        }
        if (trouve.empty() || trouve.back() != sep) {
            trouve += sep;
        }
        if (vu && p.est_racine(trouve)) {
            acceptee = trouve;
        }
    }
    return acceptee;
}

} // namespace ibead::banc
