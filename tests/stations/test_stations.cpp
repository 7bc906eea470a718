// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "outils/factice.h"
#include "stations/reference_utf32.h"
#include "stations/stations.h"
#include "stations/villes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

using namespace ibead;
using namespace std::string_literals;
namespace ref = ibead::reference;

namespace {

// The machine's own files.
Plateforme& systeme() {
    static const std::unique_ptr<Plateforme> p = plateforme_systeme();
    return *p;
}

using Liste = std::vector<std::string>;

std::string s8(ref::Vue t) {
    return ref::en_utf8(t);
}
std::size_t nb_caracteres(std::string_view s) {
    return ref::depuis_utf8(s).size();
}

// A list found not to be UTF-8 is read again from its start: what came before is dropped.
Liste enregistrements(LecteurStations& lecteur) {
    Liste r;
    while (auto e = lecteur.suivant_utf8()) {
        if (lecteur.reprise())
            r.clear();
        r.emplace_back(*e);
    }
    if (lecteur.reprise())
        r.clear();
    return r;
}

// The records of bytes in memory, read `bloc` bytes at a time; they must be those of the
// reference's reading of the whole text at once.
Liste enregistrements(const std::string& octets, std::size_t bloc) {
    auto lecteur = LecteurStations::depuis_octets(octets, bloc);
    Liste lus = enregistrements(lecteur);
    Liste attendus;
    for (const auto& e : ref::enregistrements(octets))
        attendus.push_back(s8(e));
    EXPECT_EQ(lus, attendus);
    return lus;
}

// What the town selector and the station list show for a file: every town item, and the
// stations listed when the item `choisi` is chosen.
struct Vu {
    Liste villes;
    Liste stations;
};

// Through the UTF-8 functions, which the window uses, checked against the reference.
Vu voir(const std::string& octets, const std::string& choisi, std::size_t bloc) {
    Vu vu;
    Vu vu_ref;
    const Liste lus = enregistrements(octets, bloc);
    for (const auto& e : lus) {
        if (auto v = element_ville(Vue8(e)))
            vu.villes.push_back(*v);
        if (auto v = ref::element_ville(ref::depuis_utf8(e)))
            vu_ref.villes.push_back(s8(*v));
    }
    const auto cle = cle_element(Vue8(choisi));
    const auto cle_ref = ref::cle_element(ref::depuis_utf8(choisi));
    EXPECT_EQ(cle.has_value(), cle_ref.has_value()) << choisi;
    std::string retenu;
    ref::Texte retenu_ref;
    for (const auto& e : lus) {
        if (cle && correspond(Vue8(e), Vue8(*cle)))
            retenu = e;
        if (cle_ref && ref::correspond(ref::depuis_utf8(e), *cle_ref))
            retenu_ref = ref::depuis_utf8(e);
    }
    vu.stations = lignes_stations(Vue8(retenu));
    for (const auto& l : ref::lignes_stations(retenu_ref))
        vu_ref.stations.push_back(s8(l));
    EXPECT_EQ(vu.villes, vu_ref.villes) << choisi;
    EXPECT_EQ(vu.stations, vu_ref.stations) << choisi;
    return vu;
}

// The reader's tests run over blocks of the size the program reads and over blocks of
// three bytes, so that records, line ends, quotes and UTF-8 sequences all meet the end
// of a block somewhere.
class ParBlocs : public testing::TestWithParam<std::size_t> {
protected:
    std::size_t bloc() const { return GetParam(); }
};
std::string nom_bloc(const testing::TestParamInfo<std::size_t>& info) {
    return "Bloc" + std::to_string(info.param);
}
#define PAR_BLOCS(suite)                                                                           \
    INSTANTIATE_TEST_SUITE_P(Blocs, suite, testing::Values(LecteurStations::bloc_defaut, 3),       \
                             nom_bloc)

// ---- Splitting functions ----

struct CasDecoupe {
    const char* texte;
    const char* e1;
    const char* e2;
    const char* reste;
};

TEST(StationsDecoupe, ExtraitsEtReste) {
    const CasDecoupe cas[] = {
        {"a;b;c", "a", "a;b;c", "b;c"},
        {";b", "", ";b", "b"},
        {"a;", "a", "a;", ""},
        {"sans", "sans", "sans", ""},
        {"", "", "", ""},
        {";", "", ";", ""},
        {"95.2 France Inter;x", "95.2 France Inter", "95.2", "x"},
        {" x", " x", "", ""},
        {"é;è ê", "é", "é;è", "è ê"},
        {"a\tb;c", "a\tb", "a\tb;c", "c"},
        // Neither the no-break space nor the ideographic one is a blank.
        {"9\u00a05.2 x;y", "9\u00a05.2 x", "9\u00a05.2", "y"},
        {"\U0001d11e\u3000\U0001d11e ;", "\U0001d11e\u3000\U0001d11e ",
         "\U0001d11e\u3000\U0001d11e", ""},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(extrait1(c.texte), c.e1) << c.texte;
        EXPECT_EQ(extrait2(c.texte), c.e2) << c.texte;
        EXPECT_EQ(restex(c.texte), c.reste) << c.texte;
        // The oracle of the other tests says the same.
        const ref::Texte t = ref::depuis_utf8(c.texte);
        EXPECT_EQ(s8(ref::extrait1(t)), c.e1) << c.texte;
        EXPECT_EQ(s8(ref::extrait2(t)), c.e2) << c.texte;
        EXPECT_EQ(s8(ref::restex(t)), c.reste) << c.texte;
    }
}

TEST(StationsDecoupe, BlancsRetiresAuxDeuxBoutsSeulement) {
    EXPECT_EQ(sans_blancs("  a b  "), "a b");
    EXPECT_EQ(sans_blancs("\ta\t"), "\ta\t");
    EXPECT_EQ(sans_blancs("   "), "");
    EXPECT_EQ(sans_blancs(" \u00a0é\u00a0 "), "\u00a0é\u00a0");
}

// ---- The record reader ----

struct CasLecture {
    const char* nom;
    std::string octets;
    Liste attendu;
};

class StationsLecteur : public ParBlocs {};
PAR_BLOCS(StationsLecteur);

TEST_P(StationsLecteur, Enregistrements) {
    const CasLecture cas[] = {
        {"fins de ligne", "a;b\r\nc;d\ne;f\rg", {"a;b", "c;d", "e;f", "g"}},
        {"virgule hors guillemets", "a*;x;1.0;S1, b*;y\n", {"a*;x;1.0;S1", "b*;y"}},
        {"guillemets et virgules", "\"a*;x;1.0;Radio, la\"\n", {"a*;x;1.0;Radio, la"}},
        {"texte apres le guillemet fermant", "\"abc\" ;junk, d\n", {"abc", "d"}},
        {"guillemet non ferme", "\"a, b\nc\n", {"a, b", "c"}},
        {"guillemet ouvert en fin de fichier", "\"a, b", {"a, b"}},
        {"guillemets vides", "\"\"\nx", {"", "x"}},
        {"guillemet au milieu", "a\"b,c\"d\n", {"a\"b", "c\"d"}},
        {"blancs avant", "   a\n  \"b\"\n", {"a", "b"}},
        {"blancs apres gardes", "a  \n", {"a  "}},
        {"tabulation gardee", "\t a\n", {"\t a"}},
        {"lignes vides", "\n\r\n\r  \n a\n\n", {"a"}},
        {"CR puis CR LF", "a\r\r\nb", {"a", "b"}},
        {"LF puis CR", "a\n\rb", {"a", "b"}},
        {"virgule en fin de ligne", "a,\nb", {"a", "", "b"}},
        {"virgules seules", ",,", {"", "", ""}},
        {"vide", "", {}},
        {"NUL retire", "a\0b;c\0\n"s, {"ab;c"}},
        {"NUL entre CR et LF", "a\r\0\nb"s, {"a", "b"}},
        // Long plain runs are skipped eight bytes at a time: a NUL or an accent inside one.
        {"NUL et accent dans de longs textes",
         "Saint-Etienne-\0du-Rouvray, Montb\xc3\xa9liard-sur-Doubs\n"s,
         {"Saint-Etienne-du-Rouvray", "Montbéliard-sur-Doubs"}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(enregistrements(c.octets, bloc()), c.attendu) << c.nom;
}

TEST_P(StationsLecteur, SeparateursAToutesLesPlaces) {
    // Separators at every place of the text, whatever stride a scan takes.
    for (std::size_t k = 0; k < 40; ++k) {
        const std::string a(k, 'a'), b(k + 1, 'b'), c(k + 2, 'c'), d(k, 'd');
        const std::string octets = a + "," + b + "\r\n" + c + "\r\"" + d + ",x\"\n" + b;
        EXPECT_EQ(enregistrements(octets, bloc()), (Liste{a, b, c, d + ",x", b})) << k;
    }
}

struct CasCodage {
    const char* nom;
    std::string octets;
    Codage codage;
    std::string attendu; // UTF-8
};

TEST_P(StationsLecteur, Codages) {
    const CasCodage cas[] = {
        {"UTF-8", "Besan\xc3\xa7on*", Codage::utf8, "Besançon*"},
        {"UTF-8 avec marque",
         "\xef\xbb\xbf"
         "Besan\xc3\xa7on*",
         Codage::utf8, "Besançon*"},
        {"Windows-1252", "Besan\xe7on*", Codage::windows1252, "Besançon*"},
        {"Windows-1252 et NUL", "Besan\xe7\0on*"s, Codage::windows1252, "Besançon*"},
        {"Windows-1252 apres un long texte", "Saint-Andr\xe9-de-Cubzac*", Codage::windows1252,
         "Saint-André-de-Cubzac*"},
        {"1252 tableau", "\x80\x92\x9c\x9f\x81", Codage::windows1252, "€’œŸ\xc2\x81"},
        // One invalid byte anywhere makes the whole file Windows-1252.
        {"UTF-8 puis octet invalide", "\xc3\xa9\xff", Codage::windows1252, "Ã©ÿ"},
        {"surlong", "\xc0\xaf", Codage::windows1252, "À¯"},
        {"demi-substitut", "\xed\xa0\x80", Codage::windows1252, "í\xc2\xa0€"},
        {"tronque", "ab\xe2\x82", Codage::windows1252, "abâ‚"},
        {"4 octets", "\xf0\x9f\x93\xbb", Codage::utf8, "\xf0\x9f\x93\xbb"},
        // A mark means UTF-8: what does not decode becomes U+FFFD, once for each longest
        // start of a sequence, and once for a sequence the end of the file cuts.
        {"marque puis invalide",
         "\xef\xbb\xbf"
         "a\xff"
         "b",
         Codage::utf8,
         "a\xef\xbf\xbd"
         "b"},
        {"marque puis sequences coupees",
         "\xef\xbb\xbf"
         "\xe2\x82"
         "a\xf0\x9f\x93",
         Codage::utf8,
         "\xef\xbf\xbd"
         "a\xef\xbf\xbd"},
    };
    for (const auto& c : cas) {
        // The encoding is certain once every record has been read.
        auto lecteur = LecteurStations::depuis_octets(c.octets, bloc());
        EXPECT_EQ(enregistrements(lecteur), Liste{c.attendu}) << c.nom;
        EXPECT_EQ(lecteur.codage(), c.codage) << c.nom;
        EXPECT_EQ(enregistrements(c.octets, bloc()), Liste{c.attendu}) << c.nom;
    }
}

TEST_P(StationsLecteur, CodageAToutesLesPlacesDUnNomAccentue) {
    // A text dense in two-byte accents is taken many bytes at a time: a byte that breaks
    // the UTF-8, a NUL or a longer character at every place of it, a lead byte at the end
    // of a stride included, must be seen as one byte at a time would see it.
    const std::string intrus[] = {"\xff",     "\xc0\xaf", "\xc1\xbf",     "\xc3",
                                  "\xa9",     "\xc3\xc3", "\xdf\x7f",     "\x80\x80",
                                  "\xe2\x82", "\0"s,      "\xe2\x82\xac", "\xf0\x9f\x93\xbb",
                                  "\xdf\xbf"};
    for (const auto& x : intrus) {
        for (std::size_t k = 0; k < 34; ++k) {
            std::string octets;
            for (std::size_t i = 0; octets.size() < k; ++i)
                octets += i % 3 == 2 || k - octets.size() < 2 ? "e" : "\xc3\xa9";
            octets += x;
            for (int i = 0; i < 20; ++i)
                octets += "\xc3\xa8";
            auto lecteur = LecteurStations::depuis_octets(octets, bloc());
            const Liste lus = enregistrements(lecteur);
            EXPECT_EQ(lecteur.codage(),
                      ref::utf8_valide(octets) ? Codage::utf8 : Codage::windows1252)
                << k;
            EXPECT_EQ(enregistrements(octets, bloc()), lus) << k;
        }
    }
}

TEST_P(StationsLecteur, DernierCaractereRetireEntier) {
    // "é" is one character whatever the encoding: the key loses all of it.
    for (const std::string& octets :
         {"Bag\xc3\xa9;01"s, "Bag\xe9;01"s, "Bag\xf0\x9f\x93\xbb;01"s}) {
        const auto e = enregistrements(octets, bloc());
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(*element_ville(Vue8(e[0])), "Bag (01)");
        EXPECT_TRUE(correspond(Vue8(e[0]), Vue8("Bag")));
        EXPECT_FALSE(correspond(Vue8(e[0]), Vue8("Bag\xc3")));
    }
}

TEST_P(StationsLecteur, FichiersHostiles) {
    // A 10 MB line without separators: one record, cut at the maximum length.
    std::string ligne(10u << 20, 'x');
    auto e = enregistrements(ligne + "\nParis*;75", bloc());
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].size(), LecteurStations::longueur_max);
    EXPECT_EQ(e[1], "Paris*;75");

    // The limit counts characters, not bytes: "é" is two bytes in UTF-8, U+1D11E four.
    for (const std::string caractere : {"\xc3\xa9", "\xf0\x9d\x84\x9e"}) {
        std::string longue;
        for (int i = 0; i < 70000; ++i)
            longue += caractere;
        e = enregistrements(longue + ";x\nParis*;75", bloc());
        ASSERT_EQ(e.size(), 2u);
        EXPECT_EQ(e[0].size(), LecteurStations::longueur_max * caractere.size());
        EXPECT_EQ(nb_caracteres(e[0]), LecteurStations::longueur_max);
        EXPECT_EQ(e[1], "Paris*;75");
    }

    // The same line inside an unclosed quote, then NUL bytes and commas only.
    e = enregistrements("\"" + ligne, bloc());
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].size(), LecteurStations::longueur_max);
    EXPECT_EQ(enregistrements(std::string(1u << 20, '\0'), bloc()), Liste{});
    EXPECT_EQ(enregistrements(std::string(1u << 20, ','), bloc()).size(), (1u << 20) + 1);

    // A 5,000-character town is kept whole and found again.
    const std::string ville(5000, 'v');
    const Vu vu = voir(ville + "*;x;95.2;S\n", ville + " (x)", bloc());
    EXPECT_EQ(vu.villes, Liste{ville + " (x)"});
    EXPECT_EQ(vu.stations, Liste{"95.2 S"});
}

TEST_P(StationsLecteur, OctetsAuHasard) {
    // Whatever the bytes: the records are the reference's, valid UTF-8 within the limit
    // with no line end or NUL, and each gives its station lines.
    std::mt19937 alea(1234);
    const char alphabet[] = {'a', ';', ',', '"', ' ', '\r', '\n', '\0', '\xc3', '\xa9', '\xff'};
    for (int essai = 0; essai < 300; ++essai) {
        std::string octets(alea() % 400, ' ');
        for (char& c : octets)
            c = alphabet[alea() % sizeof alphabet];
        const Liste lus = enregistrements(octets, bloc());
        ASSERT_LE(lus.size(), octets.size() + 1);
        for (const auto& r : lus) {
            EXPECT_EQ(r.find_first_of("\r\n\0"s), std::string::npos);
            EXPECT_TRUE(ref::utf8_valide(r));
            (void)element_ville(Vue8(r));
            EXPECT_FALSE(lignes_stations(Vue8(r)).empty());
        }
    }
}

// ---- Town items and look-up ----

struct CasVille {
    const char* nom;
    std::string fichier;
    std::string choisi;
    Liste villes;
    Liste stations;
};

const std::vector<CasVille>& cas_villes() {
    static const std::vector<CasVille> cas = {
        {"ordinaire",
         "Paris*;75;87.8;France Inter;91.7;France Musique\n",
         "Paris (75)",
         {"Paris (75)"},
         {"87.8 France Inter", "91.7 France Musique"}},
        {"point-virgule final", "A*;x;1.0;S1;\n", "A (x)", {"A (x)"}, {"1.0 S1"}},
        {"blancs autour du second champ", "A*;  x y  ;1.0;S\n", "A (x y)", {"A (x y)"}, {"1.0 S"}},
        {"clefs en double: la derniere gagne",
         "A*;x;1.0;S1\nA*;y;2.0;S2\n",
         "A (x)",
         {"A (x)", "A (y)"},
         {"2.0 S2"}},
        {"deux champs seulement", "B*;x\n", "B (x)", {"B (x)"}, {" "}},
        {"nombre impair de champs", "C*;x;1.0;S1;2.0\n", "C (x)", {"C (x)"}, {"1.0 S1", "2.0 "}},
        {";; en fin", "D*;x;1.0;S1;;\n", "D (x)", {"D (x)"}, {"1.0 S1", " "}},
        {"parenthese dans le nom",
         "Saint-Jean (Lot)*;46;1.0;S\n",
         "Saint-Jean (Lot) (46)",
         {"Saint-Jean (Lot) (46)"},
         {"1.0 S"}},
        {"parenthese dans le second champ", "E*;x(y;1.0;S\n", "E (x(y)", {"E (x(y)"}, {" "}},
        {"blanc apres le caractere final", "F* ;x;1.0;S\n", "F (x)", {"F (x)"}, {" "}},
        {"blanc avant le nom", "\" F*;x;1.0;S\"\n", "F (x)", {"F (x)"}, {" "}},
        {"virgule: deux villes",
         "G*;x;1.0;S1, H*;y;2.0;S2\n",
         "H (y)",
         {"G (x)", "H (y)"},
         {"2.0 S2"}},
        {"majuscules distinctes",
         "PARIS*;75;87.8;Inter\nParis*;75;91.7;Musique\n",
         "Paris (75)",
         {"PARIS (75)", "Paris (75)"},
         {"91.7 Musique"}},
        {"premier champ vide: pas de ville",
         ";x;1.0;S\n   ;y\n\"\"\nI*;z;2.0;T\n",
         "I (z)",
         {"I (z)"},
         {"2.0 T"}},
        {"nom d'un seul caractere", "*;x;1.0;S\n", " (x)", {" (x)"}, {"1.0 S"}},
        {"caractere final sur quatre octets",
         "Brest\xf0\x9d\x84\x9e;29;1.0;S\n",
         "Brest (29)",
         {"Brest (29)"},
         {"1.0 S"}},
        {"aucune correspondance", "A*;x;1.0;S\n", "Z (x)", {"A (x)"}, {" "}},
        {"element sans parenthese", "A*;x;1.0;S\n", "A", {"A (x)"}, {" "}},
        {"Windows-1252",
         "Besan\xe7on*;Doubs;102.8;ici Besan\xe7on\r\n",
         "Besançon (Doubs)",
         {"Besançon (Doubs)"},
         {"102.8 ici Besançon"}},
        {"nom en balises",
         "<b>x</b>*;y;1.0;<i>S</i>\n",
         "<b>x</b> (y)",
         {"<b>x</b> (y)"},
         {"1.0 <i>S</i>"}},
        // Read as UTF-8 up to the accent, then again from the start: each town once.
        {"Windows-1252 apres des villes",
         "A*;x;1.0;S\nA*;x;3.0;T\nB\xe9*;y;2.0;U\n",
         "A (x)",
         {"A (x)", "A (x)", "Bé (y)"},
         {"3.0 T"}},
    };
    return cas;
}

class StationsVilles : public ParBlocs {};
PAR_BLOCS(StationsVilles);

TEST_P(StationsVilles, RemplissageEtRecherche) {
    for (const auto& c : cas_villes()) {
        const Vu vu = voir(c.fichier, c.choisi, bloc());
        EXPECT_EQ(vu.villes, c.villes) << c.nom;
        EXPECT_EQ(vu.stations, c.stations) << c.nom;
    }
}

// ---- Files ----

class StationsFichier : public ParBlocs {
protected:
    void SetUp() override {
        dossier_ = std::filesystem::temp_directory_path() /
                   ("test_stations_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dossier_);
    }
    void TearDown() override { std::filesystem::remove_all(dossier_); }
    std::string ecrire(const std::string& nom, const std::string& octets) {
        const auto chemin = dossier_ / nom;
        std::ofstream(chemin, std::ios::binary) << octets;
        return chemin.string();
    }
    std::filesystem::path dossier_;
};
PAR_BLOCS(StationsFichier);

TEST_P(StationsFichier, LuEnEntierPuisFerme) {
    const auto chemin = ecrire("station_fm2.csv", "A*;x;1.0;S\r\nB*;y\r\n");
    EXPECT_EQ(LecteurStations::ouverts(), 0);
    {
        auto r = LecteurStations::ouvrir(systeme(), chemin, bloc());
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(LecteurStations::ouverts(), 1);
        EXPECT_EQ(enregistrements(r.valeur()), (Liste{"A*;x;1.0;S", "B*;y"}));
        EXPECT_FALSE(r.valeur().echec());
        r.valeur().fermer();
        EXPECT_EQ(LecteurStations::ouverts(), 0);
    }
    EXPECT_EQ(LecteurStations::ouverts(), 0);
}

TEST_P(StationsFichier, Echecs) {
    auto absent = LecteurStations::ouvrir(systeme(), (dossier_ / "absent.csv").string(), bloc());
    ASSERT_FALSE(absent.ok());
    EXPECT_EQ(absent.echec().etape, Etape::ouverture);
    EXPECT_EQ(absent.echec().code, std::errc::no_such_file_or_directory);

    std::filesystem::create_directory(dossier_ / "dossier.csv");
    auto dossier = LecteurStations::ouvrir(systeme(), (dossier_ / "dossier.csv").string(), bloc());
    ASSERT_FALSE(dossier.ok());
    EXPECT_EQ(dossier.echec().code, std::errc::is_a_directory);

    // Too large a file is refused before any record is read.
    const auto gros = dossier_ / "gros.csv";
    std::ofstream(gros).put('a');
    std::filesystem::resize_file(gros, LecteurStations::taille_max + 1);
    auto trop = LecteurStations::ouvrir(systeme(), gros.string(), bloc());
    ASSERT_FALSE(trop.ok());
    EXPECT_EQ(trop.echec().code, std::errc::file_too_large);
    EXPECT_EQ(LecteurStations::ouverts(), 0);
}

// A read that fails part way (a player unplugged): the records end, the reason is kept,
// and the file is closed. Whichever read fails: the first bytes' (the open fails) or any
// block's, the last one that finds the end included.
TEST_P(StationsFichier, LectureQuiEchoueEnCours) {
    const std::string octets = "A*;x;1.0;S\r\nB*;y\r\n";
    const auto chemin = ecrire("station_fm2.csv", octets);
    // The first three bytes (a mark or not), the blocks, the read that finds the end.
    const auto lectures = static_cast<int>(1 + (octets.size() - 3 + bloc() - 1) / bloc() + 1);
    for (int lectures_bonnes = 0; lectures_bonnes < lectures; ++lectures_bonnes) {
        PlateformeFactice f;
        int n = 0;
        f.panne = [&](const std::string& operation, const std::string&) -> std::optional<Echec> {
            if (operation == "lecture" && n++ >= lectures_bonnes)
                return echec_errno(Etape::lecture, EIO);
            return std::nullopt;
        };
        {
            auto r = LecteurStations::ouvrir(f, chemin, bloc());
            if (!r.ok()) {
                EXPECT_EQ(r.echec().etape, Etape::lecture) << lectures_bonnes;
                EXPECT_EQ(r.echec().code, std::errc::io_error) << lectures_bonnes;
            } else {
                enregistrements(r.valeur());
                ASSERT_TRUE(r.valeur().echec()) << lectures_bonnes;
                EXPECT_EQ(r.valeur().echec()->code, std::errc::io_error);
            }
        }
        EXPECT_EQ(LecteurStations::ouverts(), 0);
    }
    // No failure at all reads every record.
    PlateformeFactice f;
    auto r = LecteurStations::ouvrir(f, chemin, bloc());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(enregistrements(r.valeur()), (Liste{"A*;x;1.0;S", "B*;y"}));
    EXPECT_FALSE(r.valeur().echec());
}

// The start-up's one reading, on this thread or on its own: every town, and the first
// town's record as its look-up finds it; or why the list could not be read.
TEST_P(StationsFichier, VillesLuesEnUneFois) {
    for (const auto& c : cas_villes()) {
        const auto chemin = ecrire("station_fm2.csv", c.fichier);
        const Vu premiere = voir(c.fichier, c.villes.front(), bloc());
        for (const bool a_part : {false, true}) {
            VillesLues lues;
            if (a_part) {
                LectureVillesAnticipee lecture(systeme(), chemin);
                lues = lecture.prendre();
            } else {
                lues = lire_villes(systeme(), chemin, bloc());
            }
            Liste villes;
            for (std::size_t k = 0; k < lues.villes.nombre(); ++k)
                villes.emplace_back(lues.villes.texte(k));
            EXPECT_EQ(lues.chemin, chemin);
            EXPECT_EQ(villes, c.villes) << c.nom;
            EXPECT_EQ(lignes_stations(Vue8(lues.retenu)), premiere.stations) << c.nom;
            EXPECT_FALSE(lues.ouverture || lues.lecture) << c.nom;
            EXPECT_EQ(LecteurStations::ouverts(), 0);
        }
    }

    const auto absent = lire_villes(systeme(), (dossier_ / "absent.csv").string(), bloc());
    ASSERT_TRUE(absent.ouverture);
    EXPECT_EQ(absent.ouverture->code, std::errc::no_such_file_or_directory);
    EXPECT_EQ(absent.villes.nombre(), 0u);

    // A read that fails after the first block: the reason, and the file closed.
    const auto chemin = ecrire("station_fm2.csv", std::string(bloc() * 4, 'a') + "*;x;1.0;S\n");
    PlateformeFactice f;
    int n = 0;
    f.panne = [&](const std::string& operation, const std::string&) -> std::optional<Echec> {
        if (operation == "lecture" && n++ >= 2)
            return echec_errno(Etape::lecture, EIO);
        return std::nullopt;
    };
    const auto coupee = lire_villes(f, chemin, bloc());
    EXPECT_FALSE(coupee.ouverture);
    ASSERT_TRUE(coupee.lecture);
    EXPECT_EQ(coupee.lecture->code, std::errc::io_error);
    EXPECT_EQ(LecteurStations::ouverts(), 0);
}

// A reading never taken is waited for and closed all the same.
TEST_P(StationsFichier, LectureAnticipeeAbandonnee) {
    const auto chemin = ecrire("station_fm2.csv", "A*;x;1.0;S\n");
    { LectureVillesAnticipee lecture(systeme(), chemin); }
    EXPECT_EQ(LecteurStations::ouverts(), 0);
}

TEST_P(StationsFichier, ListeLivree) {
    // The shipped list: at least 30 towns, all found again, every station valid.
    auto r = LecteurStations::ouvrir(systeme(), IBEAD_LISTE_LIVREE, bloc());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valeur().codage(), Codage::utf8);
    const Liste lus = enregistrements(r.valeur());
    std::size_t villes = 0;
    for (const std::string& e : lus) {
        const auto element = element_ville(Vue8(e));
        ASSERT_TRUE(element);
        ++villes;
        const auto cle = cle_element(Vue8(*element));
        ASSERT_TRUE(cle);
        std::string retenu;
        for (const std::string& autre : lus)
            if (correspond(Vue8(autre), Vue8(*cle)))
                retenu = autre;
        EXPECT_EQ(retenu, e) << *element;
        for (const std::string& ligne : lignes_stations(Vue8(retenu))) {
            const Vue8 f = extrait2(Vue8(ligne));
            EXPECT_EQ(f.find(','), Vue8::npos) << ligne;
            EXPECT_NE(f.find('.'), Vue8::npos) << ligne;
            EXPECT_NE(ligne.back(), ' ') << ligne;
        }
    }
    EXPECT_GE(villes, 30u);
}

} // namespace
