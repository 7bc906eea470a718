// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plateforme/delai.h"

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

namespace ibead {

using horloge = std::chrono::steady_clock;

struct PlateformeDelai::Attente {
    std::mutex m;
    std::set<std::string> cles;
};

namespace {

// What a helper thread hands back; owned jointly by the thread and the caller, so that
// a thread left behind never writes into freed memory.
template <class T> struct Appel {
    std::mutex m;
    std::condition_variable fini;
    std::optional<Resultat<T>> resultat;
    bool abandonne = false;
};

// Runs `fonction` on a helper thread and waits for it until `echeance`. A call with the
// same key still stuck from an earlier time fails at once instead of stacking a thread.
template <class T, class F>
Resultat<T> sonder_appel(const std::shared_ptr<PlateformeDelai::Attente>& attente, std::string cle,
                         Etape etape, horloge::time_point echeance, const F& fonction) {
    {
        const std::lock_guard verrou(attente->m);
        if (attente->cles.count(cle) != 0) {
            return echec_errno(etape, ETIMEDOUT);
        }
    }
    auto appel = std::make_shared<Appel<T>>();
    try {
        std::thread([appel, attente, cle, fonction] {
            Resultat<T> r = fonction();
            const std::lock_guard verrou(appel->m);
            appel->resultat.emplace(std::move(r));
            if (appel->abandonne) {
                const std::lock_guard verrou_attente(attente->m);
                attente->cles.erase(cle);
            }
            appel->fini.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: asking directly beats not asking.
        return fonction();
    }
    std::unique_lock verrou(appel->m);
    if (!appel->fini.wait_until(verrou, echeance, [&] { return appel->resultat.has_value(); })) {
        appel->abandonne = true;
        const std::lock_guard verrou_attente(attente->m);
        attente->cles.insert(std::move(cle));
        return echec_errno(etape, ETIMEDOUT);
    }
    return std::move(*appel->resultat);
}

// One drive of a scan: its folder comes first, then that folder's listing, each kept as
// it comes so that a folder given in time is not lost when its listing hangs.
struct Sonde {
    std::mutex m;
    std::condition_variable fini;
    std::optional<Resultat<std::string>> dossier;
    std::optional<Resultat<std::vector<std::string>>> fichiers;
    bool abandonne = false;
};

Resultat<std::vector<std::string>> sans_listage(int err) {
    return echec_errno(Etape::listage, err);
}

} // namespace

PlateformeDelai::PlateformeDelai(std::shared_ptr<Plateforme> interne,
                                 std::chrono::milliseconds delai)
    : interne_(std::move(interne)), delai_(delai), attente_(std::make_shared<Attente>()) {}

PlateformeDelai::~PlateformeDelai() = default;

std::vector<std::string> PlateformeDelai::lecteurs() {
    return interne_->lecteurs();
}

Resultat<std::string> PlateformeDelai::dossier_courant(const std::string& lecteur) {
    echeance_sonde_ = horloge::now() + delai_;
    dossier_sonde_.clear();
    auto r = sonder_appel<std::string>(
        attente_, "dossier:" + lecteur, Etape::dossier, echeance_sonde_,
        [interne = interne_, lecteur] { return interne->dossier_courant(lecteur); });
    if (r) {
        dossier_sonde_ = r.valeur();
    }
    return r;
}

bool PlateformeDelai::est_racine(const std::string& dossier) {
    return interne_->est_racine(dossier);
}

void PlateformeDelai::sonder(const std::vector<std::string>& lecteurs, const std::string& nom,
                             const std::function<void(std::size_t, Sondage)>& reponse) {
    const auto echeance = horloge::now() + delai_;
    const auto sonder_un = [interne = interne_, nom](const std::string& lecteur, Sonde& s) {
        auto d = interne->dossier_courant(lecteur);
        const bool ouvert = d && !d.valeur().empty();
        std::string dossier = ouvert ? d.valeur() : std::string();
        {
            const std::lock_guard verrou(s.m);
            s.dossier.emplace(std::move(d));
        }
        auto f = ouvert ? interne->lister(dossier, nom, Lien::refuse) : sans_listage(ENOENT);
        const std::lock_guard verrou(s.m);
        s.fichiers.emplace(std::move(f));
        s.fini.notify_all();
    };

    // Every drive is started before the first is waited for.
    std::vector<std::shared_ptr<Sonde>> sondes;
    std::vector<std::string> cles;
    sondes.reserve(lecteurs.size());
    for (const std::string& lecteur : lecteurs) {
        auto s = std::make_shared<Sonde>();
        std::string cle = "sonde:" + lecteur;
        cle += '\0';
        cle += nom;
        {
            const std::lock_guard verrou(attente_->m);
            if (attente_->cles.count(cle) != 0) {
                // Still stuck from an earlier time: not ready, without stacking a thread.
                s->dossier.emplace(echec_errno(Etape::dossier, ETIMEDOUT));
                s->fichiers.emplace(sans_listage(ETIMEDOUT));
            }
        }
        if (!s->fichiers) {
            try {
                std::thread([s, attente = attente_, cle, lecteur, sonder_un] {
                    sonder_un(lecteur, *s);
                    const std::lock_guard verrou(s->m);
                    if (s->abandonne) {
                        const std::lock_guard verrou_attente(attente->m);
                        attente->cles.erase(cle);
                    }
                }).detach();
            } catch (const std::system_error&) {
                // No thread to be had: asking directly beats not asking.
                sonder_un(lecteur, *s);
            }
        }
        sondes.push_back(std::move(s));
        cles.push_back(std::move(cle));
    }

    for (std::size_t k = 0; k < sondes.size(); ++k) {
        Sonde& s = *sondes[k];
        std::unique_lock verrou(s.m);
        if (!s.fini.wait_until(verrou, echeance, [&] { return s.fichiers.has_value(); })) {
            s.abandonne = true;
            {
                const std::lock_guard verrou_attente(attente_->m);
                attente_->cles.insert(cles[k]);
            }
            if (!s.dossier) {
                s.dossier.emplace(echec_errno(Etape::dossier, ETIMEDOUT));
            }
            Sondage r{std::move(*s.dossier), sans_listage(ETIMEDOUT)};
            verrou.unlock();
            reponse(k, std::move(r));
            continue;
        }
        Sondage r{std::move(*s.dossier), std::move(*s.fichiers)};
        verrou.unlock();
        reponse(k, std::move(r));
    }
}

Resultat<std::vector<std::string>> PlateformeDelai::lister(const std::string& dossier,
                                                           const std::string& nom, Lien lien) {
    // Right after its drive answered, a listing has what is left of that drive's time.
    const auto echeance = dossier == dossier_sonde_ ? echeance_sonde_ : horloge::now() + delai_;
    dossier_sonde_.clear();
    return sonder_appel<std::vector<std::string>>(
        attente_, "lister:" + dossier + '\0' + nom, Etape::listage, echeance,
        [interne = interne_, dossier, nom, lien] { return interne->lister(dossier, nom, lien); });
}

Resultat<std::uint64_t> PlateformeDelai::taille(const std::string& chemin) {
    return interne_->taille(chemin);
}

Resultat<void> PlateformeDelai::fixer_attributs(const std::string& chemin, Attributs a) {
    return interne_->fixer_attributs(chemin, a);
}

Resultat<Attributs> PlateformeDelai::lire_attributs(const std::string& chemin) {
    return interne_->lire_attributs(chemin);
}

std::string PlateformeDelai::dossier_programme() {
    return interne_->dossier_programme();
}

char PlateformeDelai::separateur() const {
    return interne_->separateur();
}

int PlateformeDelai::en_attente() const {
    const std::lock_guard verrou(attente_->m);
    return static_cast<int>(attente_->cles.size());
}

Resultat<std::size_t> PlateformeDelai::lire_fichier(const std::string& chemin,
                                                    std::span<std::uint8_t> octets, Lien lien) {
    return interne_->lire_fichier(chemin, octets, lien);
}

Resultat<void> PlateformeDelai::ecrire_fichier(const std::string& chemin,
                                               std::span<const std::uint8_t> octets, bool* cree,
                                               Lien lien) {
    return interne_->ecrire_fichier(chemin, octets, cree, lien);
}

Resultat<void> PlateformeDelai::supprimer(const std::string& chemin) {
    return interne_->supprimer(chemin);
}

Resultat<std::unique_ptr<FichierLecture>>
PlateformeDelai::ouvrir_lecture(const std::string& chemin) {
    return interne_->ouvrir_lecture(chemin);
}

} // namespace ibead
