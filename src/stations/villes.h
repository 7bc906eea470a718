// SPDX-FileCopyrightText: 2027 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The towns of the station list as the town selector shows them, and the start-up's one
// reading of the list, which may run on a thread of its own while the window is built.

#include "stations/stations.h"

#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ibead {

// The list's name in the program folder.
inline constexpr std::string_view nom_liste_stations = "station_fm2.csv";

// The town items, end to end as UTF-8: their bytes and four more each, where one string per
// item would cost tens of bytes more for tens of thousands of towns.
struct ListeVilles {
    std::string textes;
    std::vector<std::uint32_t> fins; // where each item ends in textes

    // The town item of a record, when it names one.
    bool ajouter(Vue8 enregistrement);
    std::size_t nombre() const { return fins.size(); }
    Vue8 texte(std::size_t k) const;
    // Room for the items of a list of `octets` bytes, asked for once: an item is at most two
    // bytes longer than its record, so the texts seldom move as they grow, and the room
    // left unused is never touched (no memory is given to it).
    void reserver(std::size_t octets);
    void vider();
};

// The records of one reading, in the list's order: the towns, and on the way the record
// that the first town's look-up would find (the last one with its key), so that the
// start-up need not read the list again for it.
class RecueilVilles {
public:
    explicit RecueilVilles(ListeVilles& villes) : villes_(villes) {}
    // `reprise`: the reader went back to the list's start (LecteurStations::reprise), and
    // what came before is forgotten.
    void prendre(Vue8 enregistrement, bool reprise);
    std::string& retenu() { return retenu_; }

private:
    ListeVilles& villes_;
    std::optional<std::string> cle_; // the first town's, once it is seen
    std::string retenu_;
};

// The whole list read at once, on whichever thread.
struct VillesLues {
    std::string chemin;
    ListeVilles villes;
    std::string retenu;
    std::optional<Echec> ouverture; // the list could not be opened: nothing was read
    std::optional<Echec> lecture;   // the reading stopped on this error
};
VillesLues lire_villes(Plateforme& plateforme, const std::string& chemin,
                       std::size_t taille_bloc = LecteurStations::bloc_defaut);

// lire_villes on a thread of its own, started at once. The platform is used by that thread
// only until attendre() has returned; the destructor waits for it too.
class LectureVillesAnticipee {
public:
    LectureVillesAnticipee(Plateforme& plateforme, std::string chemin);
    LectureVillesAnticipee(const LectureVillesAnticipee&) = delete;
    LectureVillesAnticipee& operator=(const LectureVillesAnticipee&) = delete;
    ~LectureVillesAnticipee();

    void attendre();
    // The reading, once: waits for it first.
    VillesLues prendre();

private:
    std::future<VillesLues> futur_;
};

} // namespace ibead
