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
Resultat<T> sonder(const std::shared_ptr<PlateformeDelai::Attente>& attente, std::string cle,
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
    auto r = sonder<std::string>(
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

Resultat<std::vector<std::string>> PlateformeDelai::lister(const std::string& dossier,
                                                           const std::string& nom) {
    // Right after its drive answered, a listing has what is left of that drive's time.
    const auto echeance = dossier == dossier_sonde_ ? echeance_sonde_ : horloge::now() + delai_;
    dossier_sonde_.clear();
    return sonder<std::vector<std::string>>(
        attente_, "lister:" + dossier + '\0' + nom, Etape::listage, echeance,
        [interne = interne_, dossier, nom] { return interne->lister(dossier, nom); });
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

Resultat<std::size_t> PlateformeDelai::lire_fichier(const std::string& chemin, Tampon& t) {
    return interne_->lire_fichier(chemin, t);
}

Resultat<void> PlateformeDelai::ecrire_fichier(const std::string& chemin, const Tampon& t) {
    return interne_->ecrire_fichier(chemin, t);
}

Resultat<void> PlateformeDelai::supprimer(const std::string& chemin) {
    return interne_->supprimer(chemin);
}

Resultat<std::unique_ptr<FichierLecture>>
PlateformeDelai::ouvrir_lecture(const std::string& chemin) {
    return interne_->ouvrir_lecture(chemin);
}

} // namespace ibead
