// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plateforme/delai.h"

#include "plateforme/fil.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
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
    const bool lance = lancer_fil([appel, attente, cle, fonction] {
        Resultat<T> r = fonction();
        const std::lock_guard verrou(appel->m);
        appel->resultat.emplace(std::move(r));
        if (appel->abandonne) {
            const std::lock_guard verrou_attente(attente->m);
            attente->cles.erase(cle);
        }
        appel->fini.notify_all();
    });
    if (!lance) {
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
    std::optional<Resultat<std::string>> dossier;
    std::optional<Resultat<std::vector<std::string>>> fichiers;
    bool abandonne = false;
    std::string cle; // in Attente while a helper is stuck on it
};

// A scan's drives, taken in order by its helper threads. A scan whose drives all answer
// starts one thread; a helper that does not come back from its drive holds up no other,
// for the caller adds a helper whenever the queue has not moved for the patience.
struct File {
    std::mutex m;
    std::condition_variable avance;
    std::vector<std::string> lecteurs;
    std::vector<Sonde> sondes;
    std::size_t suivant = 0;      // the next drive to take
    unsigned long mouvements = 0; // drives taken and answers given so far
    bool fermee = false;          // the scan is over: nothing more is taken
};

Resultat<std::vector<std::string>> sans_listage(int err) {
    return echec_errno(Etape::listage, err);
}

} // namespace

PlateformeDelai::PlateformeDelai(std::shared_ptr<Plateforme> interne,
                                 std::chrono::milliseconds delai,
                                 std::chrono::milliseconds patience)
    : interne_(std::move(interne)), delai_(delai), patience_(patience),
      attente_(std::make_shared<Attente>()) {}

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
    auto file = std::make_shared<File>();
    file->lecteurs = lecteurs;
    file->sondes.resize(lecteurs.size());
    {
        const std::lock_guard verrou(attente_->m);
        for (std::size_t k = 0; k < lecteurs.size(); ++k) {
            Sonde& s = file->sondes[k];
            s.cle = "sonde:" + lecteurs[k];
            s.cle += '\0';
            s.cle += nom;
            if (attente_->cles.count(s.cle) != 0) {
                // Still stuck from an earlier time: not ready, without asking it again.
                s.dossier.emplace(echec_errno(Etape::dossier, ETIMEDOUT));
                s.fichiers.emplace(sans_listage(ETIMEDOUT));
            }
        }
    }

    const auto aide = [file, attente = attente_, interne = interne_, nom] {
        std::unique_lock verrou(file->m);
        for (;;) {
            while (file->suivant < file->sondes.size() && file->sondes[file->suivant].fichiers)
                ++file->suivant;
            if (file->fermee || file->suivant == file->sondes.size())
                return;
            const std::size_t k = file->suivant++;
            ++file->mouvements;
            verrou.unlock();
            auto d = interne->dossier_courant(file->lecteurs[k]);
            const bool ouvert = d && !d.valeur().empty();
            std::string dossier = ouvert ? d.valeur() : std::string();
            verrou.lock();
            file->sondes[k].dossier.emplace(std::move(d));
            verrou.unlock();
            auto f = ouvert ? interne->lister(dossier, nom, Lien::refuse) : sans_listage(ENOENT);
            verrou.lock();
            Sonde& s = file->sondes[k];
            s.fichiers.emplace(std::move(f));
            ++file->mouvements;
            if (s.abandonne) {
                const std::lock_guard verrou_attente(attente->m);
                attente->cles.erase(s.cle);
            }
            file->avance.notify_all();
        }
    };
    // Without a thread to be had, the caller asks the drives itself: asking directly beats
    // not asking.
    const auto lancer_aide = [&aide] { return lancer_fil(aide); };
    const bool a_faire = std::any_of(file->sondes.begin(), file->sondes.end(),
                                     [](const Sonde& s) { return !s.fichiers; });
    if (a_faire && !lancer_aide())
        aide();

    for (std::size_t k = 0; k < lecteurs.size(); ++k) {
        std::unique_lock verrou(file->m);
        Sonde& s = file->sondes[k];
        while (!s.fichiers) {
            const auto maintenant = horloge::now();
            if (maintenant >= echeance)
                break;
            const unsigned long avant = file->mouvements;
            const bool reste = file->suivant < file->sondes.size();
            file->avance.wait_until(verrou, std::min(echeance, maintenant + patience_), [&] {
                return s.fichiers.has_value() || file->mouvements != avant;
            });
            if (!s.fichiers && file->mouvements == avant && reste) {
                // Its helpers are held up: one more for the drives not yet asked.
                verrou.unlock();
                if (!lancer_aide())
                    aide();
                verrou.lock();
            }
        }
        if (!s.fichiers) {
            if (k >= file->suivant) {
                // Never asked: every helper was held up until the end.
                s.dossier.emplace(echec_errno(Etape::dossier, ETIMEDOUT));
            } else {
                s.abandonne = true;
                const std::lock_guard verrou_attente(attente_->m);
                attente_->cles.insert(s.cle);
            }
            if (!s.dossier)
                s.dossier.emplace(echec_errno(Etape::dossier, ETIMEDOUT));
            Sondage r{std::move(*s.dossier), sans_listage(ETIMEDOUT)};
            file->fermee = true; // the delay is over: no drive is taken any more
            verrou.unlock();
            reponse(k, std::move(r));
            continue;
        }
        Sondage r{std::move(*s.dossier), std::move(*s.fichiers)};
        verrou.unlock();
        reponse(k, std::move(r));
    }
    const std::lock_guard verrou(file->m);
    file->fermee = true;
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
