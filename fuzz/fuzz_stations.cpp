// Any bytes as a station list: the town selector's items, then the look-up of each town.
// The list is read both from a file and from memory, which must give the same records.

#include "memoire.h"

#include "fm/stations.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace ibead;

std::vector<Texte> enregistrements(LecteurStations& lecteur) {
    std::vector<Texte> tous;
    while (auto e = lecteur.suivant()) {
        FUZZ_VERIFIER(e->size() <= LecteurStations::longueur_max);
        FUZZ_VERIFIER(e->find(U'\0') == Texte::npos);
        tous.push_back(std::move(*e));
    }
    return tous;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    static fuzz::FichierMemoire fichier;
    fichier.remplir(donnees, taille);
    const std::string octets(reinterpret_cast<const char*>(donnees), taille);

    auto ouvert = LecteurStations::ouvrir(fichier.chemin());
    FUZZ_VERIFIER(ouvert.ok());
    const std::vector<Texte> lus = enregistrements(ouvert.valeur());
    FUZZ_VERIFIER(!ouvert.valeur().echec().has_value());
    ouvert.valeur().fermer();
    auto memoire = LecteurStations::depuis_octets(octets);
    FUZZ_VERIFIER(enregistrements(memoire) == lus);
    FUZZ_VERIFIER(memoire.codage() == ouvert.valeur().codage());

    // Town items, each looked up as a choice in the selector would: the last record of
    // that key, then its station lines.
    int villes = 0;
    for (const Texte& e : lus) {
        const auto element = element_ville(e);
        if (!element) {
            continue;
        }
        FUZZ_VERIFIER(depuis_utf8(en_utf8(*element)) == *element);
        const auto cle = cle_element(*element);
        FUZZ_VERIFIER(cle.has_value()); // the item holds " (" after a non-empty key
        if (++villes > 8) {
            continue; // a look-up reads the whole list: a few are enough
        }
        const Texte* retenu = nullptr;
        for (const Texte& autre : lus) {
            if (correspond(autre, *cle)) {
                retenu = &autre;
            }
        }
        const auto lignes = lignes_stations(retenu != nullptr ? *retenu : Texte());
        FUZZ_VERIFIER(!lignes.empty());
        for (const Texte& l : lignes) {
            FUZZ_VERIFIER(depuis_utf8(en_utf8(l)) == l);
        }
    }
    return 0;
}
