// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as a station list, read as the FM page reads it: the file opened and read
// record by record as UTF-8, the town selector's items built from the records, then the
// look-up of a town (the file read again, the last record of the town's key kept, its
// station lines). Three towns are looked up: the first item (the one the fill selects),
// an item the input picks, and a text taken from the input, as typed in the selector.
//
// Oracles: the UTF-32 reference of the tests must give the same records, items, keys,
// matches and lines; its records are those of a plain reading of the whole text at once,
// which the block reading must not change, whatever the size of the blocks.

#include "memoire.h"

#include "stations/reference_utf32.h"
#include "stations/stations.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace ibead;

// The machine's own files.
Plateforme& systeme() {
    static const std::unique_ptr<Plateforme> p = plateforme_systeme();
    return *p;
}

namespace ref = ibead::reference;

std::optional<std::string> utf8_de(const std::optional<ref::Texte>& t) {
    if (!t) {
        return std::nullopt;
    }
    return ref::en_utf8(*t);
}

// The look-up of the text shown in the town selector, as the page does it, checked
// against the same look-up over the reference's records.
void rechercher(const std::string& chemin, const std::string& affiche,
                const std::vector<ref::Texte>& oracle) {
    FUZZ_VERIFIER(ref::utf8_valide(affiche)); // a QString's UTF-8
    const auto cle = cle_element(Vue8(affiche));
    const auto cle32 = ref::cle_element(ref::depuis_utf8(affiche));
    FUZZ_VERIFIER(utf8_de(cle32) == cle);

    auto ouvert = LecteurStations::ouvrir(systeme(), chemin);
    FUZZ_VERIFIER(ouvert.ok());
    LecteurStations& lecteur = ouvert.valeur();
    // What a restart drops is not compared: the records before it were not the list's.
    std::vector<std::string> vus;
    std::vector<bool> retenus;
    std::string retenu;
    while (auto enregistrement = lecteur.suivant_utf8()) {
        if (lecteur.reprise()) { // not UTF-8: read again from the start
            vus.clear();
            retenus.clear();
            retenu.clear();
        }
        const bool oui = cle && correspond(*enregistrement, Vue8(*cle));
        if (oui)
            retenu.assign(*enregistrement);
        vus.emplace_back(*enregistrement);
        retenus.push_back(oui);
    }
    FUZZ_VERIFIER(vus.size() == oracle.size());
    const ref::Texte* retenu32 = nullptr;
    for (std::size_t k = 0; k < vus.size(); ++k) {
        FUZZ_VERIFIER(ref::en_utf8(oracle[k]) == vus[k]); // the same file read again
        FUZZ_VERIFIER(retenus[k] == (cle32 && ref::correspond(oracle[k], *cle32)));
        if (retenus[k])
            retenu32 = &oracle[k];
    }
    FUZZ_VERIFIER(!lecteur.echec().has_value());
    lecteur.fermer();

    const auto lignes = lignes_stations(Vue8(retenu));
    const auto lignes32 =
        ref::lignes_stations(retenu32 != nullptr ? ref::Vue(*retenu32) : ref::Vue());
    FUZZ_VERIFIER(!lignes.empty());
    FUZZ_VERIFIER(lignes.size() == lignes32.size());
    for (std::size_t j = 0; j < lignes.size(); ++j) {
        FUZZ_VERIFIER(ref::en_utf8(lignes32[j]) == lignes[j]);
        // A double click hands the line's frequency over, cut at its first blank.
        FUZZ_VERIFIER(ref::en_utf8(ref::extrait2(lignes32[j])) == extrait2(Vue8(lignes[j])));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    static fuzz::FichierMemoire fichier;
    fichier.remplir(donnees, taille);
    const std::string octets(reinterpret_cast<const char*>(donnees), taille);

    // The fill: each record as UTF-8, its item added while the view lives.
    std::vector<std::string> lus;
    std::vector<std::string> elements;
    std::vector<std::optional<std::string>> elements_par_enregistrement;
    auto ouvert = LecteurStations::ouvrir(systeme(), fichier.chemin());
    FUZZ_VERIFIER(ouvert.ok());
    LecteurStations& lecteur = ouvert.valeur();
    while (auto e = lecteur.suivant_utf8()) {
        if (lecteur.reprise()) { // not UTF-8: read again from the start
            lus.clear();
            elements.clear();
            elements_par_enregistrement.clear();
        }
        FUZZ_VERIFIER(ref::utf8_valide(*e));
        FUZZ_VERIFIER(e->find('\0') == Vue8::npos);
        FUZZ_VERIFIER(ref::depuis_utf8(*e).size() <= LecteurStations::longueur_max);
        auto element = element_ville(*e);
        if (element) {
            FUZZ_VERIFIER(ref::utf8_valide(*element));              // shown as it is
            FUZZ_VERIFIER(cle_element(Vue8(*element)).has_value()); // " (" after a key
            elements.push_back(*element);
        }
        elements_par_enregistrement.push_back(std::move(element));
        lus.emplace_back(*e);
    }
    FUZZ_VERIFIER(!lecteur.echec().has_value());
    const Codage codage = lecteur.codage();
    lecteur.fermer();

    // The same bytes from memory in blocks of 1 to 8 bytes, so that every rule meets the
    // end of a block; and the reference's reading of the whole text.
    auto memoire = LecteurStations::depuis_octets(octets, 1 + taille % 8);
    // Records read before a restart are compared with nothing: the file's were dropped too.
    std::vector<std::string> de_memoire;
    while (auto e = memoire.suivant_utf8()) {
        if (memoire.reprise())
            de_memoire.clear();
        de_memoire.emplace_back(*e);
    }
    FUZZ_VERIFIER(de_memoire == lus);
    FUZZ_VERIFIER(memoire.codage() == codage);
    const std::vector<ref::Texte> lus32 = ref::enregistrements(octets);
    FUZZ_VERIFIER(lus32.size() == lus.size());
    for (std::size_t k = 0; k < lus.size(); ++k) {
        const ref::Vue e32 = lus32[k];
        const Vue8 e8 = lus[k];
        FUZZ_VERIFIER(ref::en_utf8(e32) == e8);
        FUZZ_VERIFIER(ref::en_utf8(ref::extrait1(e32)) == extrait1(e8));
        FUZZ_VERIFIER(ref::en_utf8(ref::extrait2(e32)) == extrait2(e8));
        FUZZ_VERIFIER(ref::en_utf8(ref::restex(e32)) == restex(e8));
        FUZZ_VERIFIER(ref::en_utf8(ref::sans_blancs(e32)) == sans_blancs(e8));
        const auto element32 = ref::element_ville(e32);
        FUZZ_VERIFIER(utf8_de(element32) == elements_par_enregistrement[k]);
        if (element32) {
            FUZZ_VERIFIER(utf8_de(ref::cle_element(*element32)) ==
                          cle_element(Vue8(*elements_par_enregistrement[k])));
        }
    }

    if (!elements.empty()) {
        rechercher(fichier.chemin(), elements.front(), lus32);
        rechercher(fichier.chemin(), elements[taille % elements.size()], lus32);
    }
    // A text typed in the selector: the input's first bytes, as a QString would hold them.
    rechercher(fichier.chemin(),
               ref::en_utf8(ref::depuis_utf8(std::string_view(octets).substr(0, 48))), lus32);
    return 0;
}
