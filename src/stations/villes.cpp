// SPDX-FileCopyrightText: 2027 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stations/villes.h"

#include "plateforme/fil.h"

#include <functional>
#include <memory>
#include <utility>

namespace ibead {

// Turns station records into town items packed in one string, and keeps on the way the record of
// the first town. lire_villes passes each record to a RecueilVilles, which fills the result's own
// list by reference. LectureVillesAnticipee runs that reading ahead and hands its result over
// through a future.
bool ListeVilles::ajouter(Vue8 enregistrement) {
    if (!ajouter_element_ville(enregistrement, textes))
        return false;
    fins.push_back(static_cast<std::uint32_t>(textes.size()));
    return true;
}

Vue8 ListeVilles::texte(std::size_t k) const {
    // With fins {6, 13}, item 1 starts at 6 and is 7 bytes long. The view is lost once textes
    // grows or is cleared.
    const std::uint32_t debut = k == 0 ? 0 : fins[k - 1];
    return Vue8(textes).substr(debut, fins[k] - debut);
}

void ListeVilles::reserver(std::size_t octets) {
    textes.reserve(octets + octets / 8);
    fins.reserve(octets / 16);
}

void ListeVilles::vider() {
    textes.clear();
    fins.clear();
}

void RecueilVilles::prendre(Vue8 enregistrement, bool reprise) {
    if (reprise) {
        villes_.vider();
        cle_.reset();
        retenu_.clear();
    }
    if (villes_.ajouter(enregistrement) && !cle_)
        cle_ = cle_element(villes_.texte(0));
    // Tested after the key is set, so the first town's own record counts; each later match
    // overwrites it.
    if (cle_ && correspond(enregistrement, Vue8(*cle_)))
        retenu_.assign(enregistrement);
}

VillesLues lire_villes(Plateforme& plateforme, const std::string& chemin, std::size_t taille_bloc) {
    VillesLues r;
    r.chemin = chemin;
    auto ouvert = LecteurStations::ouvrir(plateforme, chemin, taille_bloc);
    if (!ouvert) {
        r.ouverture = ouvert.echec();
        return r;
    }
    LecteurStations lecteur = std::move(ouvert.valeur());
    r.villes.reserver(lecteur.taille());
    RecueilVilles recueil(r.villes);
    while (auto enregistrement = lecteur.suivant_utf8())
        recueil.prendre(*enregistrement, lecteur.reprise());
    // The empty record names no town, so this call only forgets the earlier ones.
    if (lecteur.reprise()) // a reading started again, then stopped by an error
        recueil.prendre({}, true);
    r.lecture = lecteur.echec();
    lecteur.fermer();
    r.retenu = std::move(recueil.retenu());
    return r;
}

LectureVillesAnticipee::LectureVillesAnticipee(Plateforme& plateforme, std::string chemin) {
    // Shared because std::function needs a copyable callable and a promise can only be moved.
    auto promesse = std::make_shared<std::promise<VillesLues>>();
    futur_ = promesse->get_future();
    const std::function<void()> lecture = [&plateforme, chemin = std::move(chemin), promesse] {
        promesse->set_value(lire_villes(plateforme, chemin));
    };
    // Without a thread to be had, read now: the start-up only waits longer.
    if (!lancer_fil(lecture))
        lecture();
}

LectureVillesAnticipee::~LectureVillesAnticipee() {
    attendre();
}

void LectureVillesAnticipee::attendre() {
    if (futur_.valid())
        futur_.wait();
}

VillesLues LectureVillesAnticipee::prendre() {
    // get() leaves the future invalid, so the destructor then has nothing to wait for.
    return futur_.get();
}

} // namespace ibead
