// Any bytes as a station list, read as the FM page reads it: the file opened and read
// record by record as UTF-8, the town selector's items built from the records, then the
// look-up of a town (the file read again, the last record of the town's key kept, its
// station lines). Three towns are looked up: the first item (the one the fill selects),
// an item the input picks, and a text taken from the input, as typed in the selector.
//
// Oracles: the UTF-32 functions must give the same records, items, keys, matches and
// lines; and the records must be those of a plain reading of the whole text at once,
// which the block reading must not change.

#include "memoire.h"

#include "fm/stations.h"

#include <algorithm>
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

bool utf8_valide(std::string_view s) {
    return en_utf8(depuis_utf8(s)) == s;
}

// The records of the whole text, split in one go after the rules the reader states.
std::vector<Texte> lecture_simple(std::string_view octets) {
    const bool marque = octets.substr(0, 3) == "\xEF\xBB\xBF";
    if (marque) {
        octets.remove_prefix(3);
    }
    Texte texte;
    if (marque || utf8_valide(octets)) {
        texte = depuis_utf8(octets);
    } else {
        for (const char o : octets) {
            texte += depuis_1252(static_cast<unsigned char>(o));
        }
    }
    std::erase(texte, U'\0');

    std::vector<Texte> tous;
    const std::size_t n = texte.size();
    std::size_t i = 0;
    bool apres_virgule = false;
    const auto fin_de_ligne = [&] {
        if (texte[i++] == U'\r' && i < n && texte[i] == U'\n') {
            ++i;
        }
    };
    const auto jusqu_a = [&](Vue arrets) { i = std::min(texte.find_first_of(arrets, i), n); };
    for (;;) {
        while (i < n && texte[i] == U' ') {
            ++i;
        }
        if (i == n) {
            if (apres_virgule) {
                tous.emplace_back();
            }
            return tous;
        }
        if (texte[i] == U'\r' || texte[i] == U'\n') {
            fin_de_ligne();
            if (apres_virgule) {
                tous.emplace_back();
                apres_virgule = false;
            }
            continue;
        }
        apres_virgule = false;
        const bool guillemet = texte[i] == U'"';
        i += guillemet ? 1 : 0;
        const std::size_t debut = i;
        jusqu_a(guillemet ? U"\"\r\n" : U",\r\n");
        Texte e = texte.substr(debut, i - debut);
        if (i < n && texte[i] == U'"') {
            ++i;
            jusqu_a(U",\r\n");
        }
        if (i < n) {
            if (texte[i] == U',') {
                ++i;
                apres_virgule = true;
            } else {
                fin_de_ligne();
            }
        }
        if (e.size() > LecteurStations::longueur_max) {
            e.resize(LecteurStations::longueur_max);
        }
        tous.push_back(std::move(e));
    }
}

std::optional<std::string> utf8_de(const std::optional<Texte>& t) {
    if (!t) {
        return std::nullopt;
    }
    return en_utf8(Vue(*t));
}

// The look-up of the text shown in the town selector, as the page does it, checked
// against the same look-up over the UTF-32 records.
void rechercher(const std::string& chemin, const std::string& affiche,
                const std::vector<Texte>& oracle) {
    FUZZ_VERIFIER(utf8_valide(affiche)); // a QString's UTF-8
    const auto cle = cle_element(Vue8(affiche));
    const auto cle32 = cle_element(Vue(depuis_utf8(affiche)));
    FUZZ_VERIFIER(utf8_de(cle32) == cle);

    auto ouvert = LecteurStations::ouvrir(systeme(), chemin);
    FUZZ_VERIFIER(ouvert.ok());
    LecteurStations& lecteur = ouvert.valeur();
    std::string retenu;
    const Texte* retenu32 = nullptr;
    std::size_t k = 0;
    while (auto enregistrement = lecteur.suivant_utf8()) {
        FUZZ_VERIFIER(k < oracle.size());
        FUZZ_VERIFIER(en_utf8(oracle[k]) == *enregistrement); // the same file read again
        const bool oui = cle && correspond(*enregistrement, Vue8(*cle));
        FUZZ_VERIFIER(oui == (cle32 && correspond(Vue(oracle[k]), Vue(*cle32))));
        if (oui) {
            retenu.assign(*enregistrement);
            retenu32 = &oracle[k];
        }
        ++k;
    }
    FUZZ_VERIFIER(k == oracle.size());
    FUZZ_VERIFIER(!lecteur.echec().has_value());
    lecteur.fermer();

    const auto lignes = lignes_stations(Vue8(retenu));
    const auto lignes32 = lignes_stations(retenu32 != nullptr ? Vue(*retenu32) : Vue());
    FUZZ_VERIFIER(!lignes.empty());
    FUZZ_VERIFIER(lignes.size() == lignes32.size());
    for (std::size_t j = 0; j < lignes.size(); ++j) {
        FUZZ_VERIFIER(en_utf8(lignes32[j]) == lignes[j]);
        // A double click hands the line's frequency over, cut at its first blank.
        FUZZ_VERIFIER(en_utf8(extrait2(Vue(lignes32[j]))) == extrait2(Vue8(lignes[j])));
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
        FUZZ_VERIFIER(utf8_valide(*e));
        FUZZ_VERIFIER(e->find('\0') == Vue8::npos);
        FUZZ_VERIFIER(depuis_utf8(*e).size() <= LecteurStations::longueur_max);
        auto element = element_ville(*e);
        if (element) {
            FUZZ_VERIFIER(utf8_valide(*element));                   // shown as it is
            FUZZ_VERIFIER(cle_element(Vue8(*element)).has_value()); // " (" after a key
            elements.push_back(*element);
        }
        elements_par_enregistrement.push_back(std::move(element));
        lus.emplace_back(*e);
    }
    FUZZ_VERIFIER(!lecteur.echec().has_value());
    const Codage codage = lecteur.codage();
    lecteur.fermer();

    // The UTF-32 reading of the same bytes from memory, and the plain reading.
    std::vector<Texte> lus32;
    auto memoire = LecteurStations::depuis_octets(octets);
    while (auto e = memoire.suivant()) {
        lus32.push_back(std::move(*e));
    }
    FUZZ_VERIFIER(memoire.codage() == codage);
    FUZZ_VERIFIER(lus32 == lecture_simple(octets));
    FUZZ_VERIFIER(lus32.size() == lus.size());
    for (std::size_t k = 0; k < lus.size(); ++k) {
        const Vue e32 = lus32[k];
        const Vue8 e8 = lus[k];
        FUZZ_VERIFIER(en_utf8(e32) == e8);
        FUZZ_VERIFIER(en_utf8(extrait1(e32)) == extrait1(e8));
        FUZZ_VERIFIER(en_utf8(extrait2(e32)) == extrait2(e8));
        FUZZ_VERIFIER(en_utf8(restex(e32)) == restex(e8));
        FUZZ_VERIFIER(en_utf8(sans_blancs(e32)) == sans_blancs(e8));
        const auto element32 = element_ville(Vue(lus32[k]));
        FUZZ_VERIFIER(utf8_de(element32) == elements_par_enregistrement[k]);
        if (element32) {
            FUZZ_VERIFIER(utf8_de(cle_element(Vue(*element32))) ==
                          cle_element(Vue8(*elements_par_enregistrement[k])));
        }
    }

    if (!elements.empty()) {
        rechercher(fichier.chemin(), elements.front(), lus32);
        rechercher(fichier.chemin(), elements[taille % elements.size()], lus32);
    }
    // A text typed in the selector: the input's first bytes, as a QString would hold them.
    rechercher(fichier.chemin(), en_utf8(depuis_utf8(std::string_view(octets).substr(0, 48))),
               lus32);
    return 0;
}
