// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "outils/factice.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace ibead {

namespace {

// Listing and sizes go to the real files, through the machine's own code.
Plateforme& systeme() {
    // Built on the first call and then shared by every PlateformeFactice, so the real platform
    // holds for the whole run and is never created twice.
    static const std::unique_ptr<Plateforme> p = plateforme_systeme();
    return *p;
}

// The step's own failure, with the code the test chose.
std::optional<Echec> panne_etape(const PlateformeFactice& f, const char* nom, Etape etape,
                                 const std::string& chemin) {
    // Without a hook nothing fails, and the calls go through to the real files.
    if (!f.panne) {
        return std::nullopt;
    }
    auto e = f.panne(nom, chemin);
    if (e) {
        // The step is overwritten whatever the hook put there, so a test has to choose only the
        // code. Methods that call panne directly return its Echec unchanged, step included.
        e->etape = etape;
    }
    return e;
}

// A real file whose reads the test can make fail.
class FichierFactice : public FichierLecture {
public:
    // Keeps a reference to the platform, which must therefore outlive every reader it hands out.
    FichierFactice(PlateformeFactice& f, std::string chemin, std::unique_ptr<FichierLecture> reel)
        : f_(f), chemin_(std::move(chemin)), reel_(std::move(reel)) {}

    Resultat<std::size_t> lire(char* p, std::size_t n) override {
        // Asked again at each read and before the real file is touched: a hook can let two reads
        // pass and fail the third, and the failed one consumes nothing.
        if (auto e = panne_etape(f_, "lecture", Etape::lecture, chemin_)) {
            return *e;
        }
        auto lu = reel_->lire(p, n);
        // Adds the bytes obtained, not those requested, under the path. The total runs across
        // rewinds and reopenings: a 10-byte file read through twice counts 20.
        if (lu)
            f_.octets_lus[chemin_] += *lu;
        return lu;
    }
    Resultat<void> rembobiner() override { return reel_->rembobiner(); }
    std::optional<std::uint64_t> taille() override { return reel_->taille(); }

private:
    PlateformeFactice& f_;
    std::string chemin_;
    std::unique_ptr<FichierLecture> reel_;
};

} // namespace

std::vector<std::string> PlateformeFactice::lecteurs() {
    // The return type has no room for an error, so an injected failure shows up as an empty list
    // and its code is lost.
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
    // Roots are compared as exact text, here and in est_racine.
    const auto d = std::find_if(disques.begin(), disques.end(),
                                [&](const Lecteur& l) { return l.racine == lecteur; });
    if (d == disques.end()) {
        return echec_errno(Etape::dossier, ENODEV);
    }
    if (!d->pret) {
        return echec_errno(Etape::dossier, ENXIO); // no medium, not ready
    }
    // With no current folder set, the drive stands at its root, returned exactly as the test wrote
    // it.
    if (!d->courant) {
        return d->racine;
    }
    // A folder other than a root is written without its separator.
    std::string dossier = *d->courant;
    // "/a/b//" becomes "/a/b"; the size test keeps "/" from being reduced to nothing.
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
                                                             const std::string& nom, Lien lien) {
    if (panne) {
        if (auto e = panne("lister", dossier)) {
            return *e;
        }
    }
    return systeme().lister(dossier, nom, lien);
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
    // Recorded before any check, so a request that then fails is still in the list, in call order.
    attributs_demandes.emplace_back(chemin, a);
    if (panne) {
        if (auto e = panne("fixer_attributs", chemin)) {
            return *e;
        }
    }
    // A file that is not there has no attributes to set.
    if (const auto t = systeme().taille(chemin); !t) {
        // Only the code of the size lookup is kept; the step becomes the one the caller was
        // performing.
        return Echec{Etape::attributs, t.echec().code};
    }
    // Kept in memory only: the real file's attributes don't change, and a later call for the same
    // path replaces the value.
    attributs[chemin] = a;
    return {};
}

Resultat<Attributs> PlateformeFactice::lire_attributs(const std::string& chemin) {
    if (panne) {
        if (auto e = panne("lire_attributs", chemin)) {
            return *e;
        }
    }
    // Checked before the map, so an entry left by a file since deleted is not returned.
    if (const auto t = systeme().taille(chemin); !t) {
        return Echec{Etape::attributs, t.echec().code};
    }
    const auto trouve = attributs.find(chemin);
    // A file whose attributes were never set here reads as a default Attributs.
    return trouve == attributs.end() ? Attributs{} : trouve->second;
}

Resultat<std::size_t> PlateformeFactice::lire_fichier(const std::string& chemin,
                                                      std::span<std::uint8_t> octets, Lien lien) {
    // Both steps are asked in the order a real read meets them, before the buffer is touched. This
    // path leaves ouvertures and octets_lus alone; only ouvrir_lecture and its readers feed them.
    if (auto e = panne_etape(*this, "ouverture", Etape::ouverture, chemin)) {
        return *e;
    }
    if (auto e = panne_etape(*this, "lecture", Etape::lecture, chemin)) {
        return *e;
    }
    return systeme().lire_fichier(chemin, octets, lien);
}

Resultat<void> PlateformeFactice::ecrire_fichier(const std::string& chemin,
                                                 std::span<const std::uint8_t> octets, bool* cree,
                                                 Lien lien) {
    // Cleared first, so an injected open failure, which returns before the disk is touched,
    // reports no file created. The caller may pass null.
    if (cree != nullptr) {
        *cree = false;
    }
    if (auto e = panne_etape(*this, "ouverture", Etape::ouverture, chemin)) {
        return *e;
    }
    // A failed write comes after the open, which may have created the file: opened for
    // real, and nothing written.
    if (auto e = panne_etape(*this, "ecriture", Etape::ecriture, chemin)) {
        (void)systeme().ecrire_fichier(chemin, {}, cree, lien);
        // The result of the real call is dropped in favour of the injected failure, but cree went
        // with it, so the caller can still learn of a new file.
        return *e;
    }
    if (auto r = systeme().ecrire_fichier(chemin, octets, cree, lien); !r) {
        return r;
    }
    // These come after the real write has succeeded: the bytes are already in the file and cree
    // keeps its value when either failure is returned.
    for (const auto& [nom, etape] :
         {std::pair{"vidage", Etape::vidage}, std::pair{"fermeture", Etape::fermeture}}) {
        if (auto e = panne_etape(*this, nom, etape, chemin)) {
            return *e;
        }
    }
    return {};
}

Resultat<void> PlateformeFactice::supprimer(const std::string& chemin) {
    // An injected failure leaves the real file in place.
    if (auto e = panne_etape(*this, "suppression", Etape::suppression, chemin)) {
        return *e;
    }
    return systeme().supprimer(chemin);
}

Resultat<std::unique_ptr<FichierLecture>>
PlateformeFactice::ouvrir_lecture(const std::string& chemin) {
    if (auto e = panne_etape(*this, "ouverture", Etape::ouverture, chemin)) {
        return *e;
    }
    // Counts attempts that reach the real open, even if that one fails; an open refused by the
    // hook is not counted.
    ++ouvertures[chemin];
    auto reel = systeme().ouvrir_lecture(chemin);
    if (!reel) {
        return reel.echec();
    }
    return std::unique_ptr<FichierLecture>(
        std::make_unique<FichierFactice>(*this, chemin, std::move(reel).valeur()));
}

} // namespace ibead
