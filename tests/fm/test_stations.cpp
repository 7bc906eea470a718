/*
 * Checks how a CSV list of towns and radio stations is read, and what a town selector shows from
 * it. Bytes go into a LecteurStations, which works out the encoding, cuts the bytes into records
 * and hands them out one at a time until suivant() returns nothing. element_ville then turns a
 * record into a town item, cle_element turns the chosen item back into a key, correspond finds the
 * record for that key, and lignes_stations splits it into frequency and name lines. The later
 * tests read real files, and use a fake platform to make reads fail, while a shared count of open
 * readers shows whether files get closed.
 */
#include "fm/stations.h"
#include "plateforme/factice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

using namespace ibead;
using namespace std::string_literals;

namespace {

// The machine's own files.
Plateforme& systeme() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid for every test. The const applies to the pointer only, which is why a non-const
    // Plateforme can be returned.
    static const std::unique_ptr<Plateforme> p = plateforme_systeme();
    return *p;
}

Texte u(std::string_view s) {
    return depuis_utf8(s);
}
std::string s8(Vue t) {
    return en_utf8(t);
}

// Takes the reader by reference and drains it, so the caller can still ask it for codage() or
// echec() afterwards, or close it.
std::vector<std::string> enregistrements(LecteurStations& lecteur) {
    std::vector<std::string> r;
    // The loop tests whether there is a record, not whether it has text: an empty record is kept
    // as "" and reading goes on.
    while (auto e = lecteur.suivant())
        r.push_back(s8(*e));
    return r;
}

std::vector<std::string> enregistrements(std::string octets) {
    // Needs a name: the overload above takes a non-const reference, which cannot bind to a
    // temporary.
    auto lecteur = LecteurStations::depuis_octets(std::move(octets));
    return enregistrements(lecteur);
}

// What the town selector and the station list show for a file: every town item, and the
// stations listed when the item `choisi` is chosen.
struct Vu {
    std::vector<std::string> villes;
    std::vector<std::string> stations;
};

// The same through the functions on characters and through those on UTF-8 bytes, which
// the window uses: both must agree.
Vu voir(const std::string& octets, const std::string& choisi) {
    // vu is filled through the character functions and vu8 through the byte functions. Only vu is
    // returned, since the checks at the end compare the two.
    Vu vu;
    Vu vu8;
    for (const auto& e : enregistrements(octets)) {
        // A record whose first field is empty gives no item and adds no town.
        if (auto v = element_ville(u(e)))
            vu.villes.push_back(s8(*v));
        if (auto v = element_ville(Vue8(e)))
            vu8.villes.push_back(*v);
    }
    const auto cle = cle_element(u(choisi));
    const auto cle8 = cle_element(Vue8(choisi));
    EXPECT_EQ(cle.has_value(), cle8.has_value()) << choisi;
    Texte retenu;
    std::string retenu8;
    for (const auto& e : enregistrements(octets)) {
        // There is no break, so the last matching record wins. With "A*;x;1.0;S1" then
        // "A*;y;2.0;S2", choosing "A (x)" gives the key "A", which both records match, and the
        // list shows "2.0 S2".
        if (cle && correspond(u(e), *cle))
            retenu = u(e);
        if (cle8 && correspond(Vue8(e), Vue8(*cle8)))
            retenu8 = e;
    }
    // When nothing matched, retenu is still empty and lignes_stations gives the single line " ",
    // which is what the cases without a match expect.
    for (const auto& l : lignes_stations(retenu))
        vu.stations.push_back(s8(l));
    vu8.stations = lignes_stations(Vue8(retenu8));
    EXPECT_EQ(vu8.villes, vu.villes) << choisi;
    EXPECT_EQ(vu8.stations, vu.stations) << choisi;
    return vu;
}

using Liste = std::vector<std::string>;

// ---- Splitting functions ----

struct CasDecoupe {
    const char* texte;
    // Text before the first ';', or the whole text when there is none.
    const char* e1;
    // Text before the first space. A ';' or a tab does not end it, so "a;b;c" comes back whole.
    const char* e2;
    // Text after the first ';', or empty when there is none: "a;b;c" leaves "b;c", while "a;" and
    // "sans" both leave "".
    const char* reste;
};

TEST(Decoupe, ExtraitsEtReste) {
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
    };
    for (const auto& c : cas) {
        const Texte t = u(c.texte);
        EXPECT_EQ(s8(extrait1(t)), c.e1) << c.texte;
        EXPECT_EQ(s8(extrait2(t)), c.e2) << c.texte;
        EXPECT_EQ(s8(restex(t)), c.reste) << c.texte;
    }
}

// Only spaces count as blanks here: tabs at the ends stay, and so do spaces between words.
TEST(Decoupe, BlancsRetiresAuxDeuxBoutsSeulement) {
    EXPECT_EQ(s8(sans_blancs(u("  a b  "))), "a b");
    EXPECT_EQ(s8(sans_blancs(u("\ta\t"))), "\ta\t");
    EXPECT_EQ(s8(sans_blancs(u("   "))), "");
}

// ---- The record reader ----

struct CasLecture {
    const char* nom;
    // A std::string rather than a const char*, so that the cases written with the s suffix can
    // hold NUL bytes.
    std::string octets;
    Liste attendu;
};

// A quote counts only at the start of a record. It then protects commas, and whatever lies between
// the closing quote and the next separator is dropped: "abc" ;junk, d gives "abc" and "d". An
// unclosed quote stops at the line end and protects nothing after it. Spaces before a record are
// dropped and spaces after it are kept.
TEST(Lecteur, Enregistrements) {
    // Blank lines give no record, but a comma always separates two, even empty ones: "a," followed
    // by a line "b" gives "a", "" and "b", and ",," gives three. An empty pair of quotes also
    // makes a record.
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
    };
    for (const auto& c : cas)
        EXPECT_EQ(enregistrements(c.octets), c.attendu) << c.nom;
}

TEST(Lecteur, SeparateursAToutesLesPlaces) {
    // Separators are looked for several bytes at a time: put them at every place of a word.
    for (std::size_t k = 0; k < 20; ++k) {
        // The first comma falls at offset k, so it takes every position from 0 to 19. The other
        // lengths grow with k too, which shifts the line ends and the quotes.
        const std::string a(k, 'a'), b(k + 1, 'b'), c(k + 2, 'c'), d(k, 'd');
        // For k = 0 this is a comma, b, CR LF, cc, CR, then ",x" in quotes, LF and b. The records
        // are "", "b", "cc", ",x" and "b": the comma inside the quotes must not split.
        const std::string octets = a + "," + b + "\r\n" + c + "\r\"" + d + ",x\"\n" + b;
        EXPECT_EQ(enregistrements(octets), (Liste{a, b, c, d + ",x", b})) << k;
    }
}

struct CasCodage {
    const char* nom;
    std::string octets;
    Codage codage;
    std::string attendu; // UTF-8
};

// Without a mark, the file counts as UTF-8 only if it is strictly valid: overlong forms, encoded
// surrogates and a sequence cut off by the end of the file all turn it into Windows-1252. Byte
// 0x81, which has no character there, comes out as U+0081 instead of being lost.
TEST(Lecteur, Codages) {
    // Some literals are split after a \x escape because the escape takes in every hex digit that
    // follows: "\xffb" would be read as one escape, not as a byte and a letter.
    const CasCodage cas[] = {
        {"UTF-8", "Besan\xc3\xa7on*", Codage::utf8, "Besançon*"},
        {"UTF-8 avec marque",
         "\xef\xbb\xbf"
         "Besan\xc3\xa7on*",
         Codage::utf8, "Besançon*"},
        {"Windows-1252", "Besan\xe7on*", Codage::windows1252, "Besançon*"},
        {"Windows-1252 et NUL", "Besan\xe7\0on*"s, Codage::windows1252, "Besançon*"},
        {"1252 tableau", "\x80\x92\x9c\x9f\x81", Codage::windows1252, "€’œŸ\xc2\x81"},
        // One invalid byte anywhere makes the whole file Windows-1252.
        {"UTF-8 puis octet invalide", "\xc3\xa9\xff", Codage::windows1252, "Ã©ÿ"},
        {"surlong", "\xc0\xaf", Codage::windows1252, "À¯"},
        {"demi-substitut", "\xed\xa0\x80", Codage::windows1252, "í\xc2\xa0€"},
        {"tronque", "ab\xe2\x82", Codage::windows1252, "abâ‚"},
        {"4 octets", "\xf0\x9f\x93\xbb", Codage::utf8, "\xf0\x9f\x93\xbb"},
        // A mark means UTF-8: what does not decode becomes U+FFFD.
        {"marque puis invalide",
         "\xef\xbb\xbf"
         "a\xff"
         "b",
         Codage::utf8,
         "a\xef\xbf\xbd"
         "b"},
    };
    for (const auto& c : cas) {
        auto lecteur = LecteurStations::depuis_octets(c.octets);
        // Asked before any record is read: the encoding is settled when the reader is made.
        EXPECT_EQ(lecteur.codage(), c.codage) << c.nom;
        EXPECT_EQ(enregistrements(lecteur), Liste{c.attendu}) << c.nom;
    }
}

TEST(Lecteur, DernierCaractereRetireEntier) {
    // "é" is one character whatever the encoding: the key loses all of it.
    for (const std::string& octets :
         {"Bag\xc3\xa9;01"s, "Bag\xe9;01"s, "Bag\xf0\x9f\x93\xbb;01"s}) {
        const auto e = enregistrements(octets);
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(s8(*element_ville(u(e[0]))), "Bag (01)");
        EXPECT_TRUE(correspond(u(e[0]), u("Bag")));
        EXPECT_EQ(*element_ville(Vue8(e[0])), "Bag (01)");
        EXPECT_TRUE(correspond(Vue8(e[0]), Vue8("Bag")));
        // "é" is C3 A9 in UTF-8, so removing one byte instead of one character would leave
        // "Bag\xc3" as the key.
        EXPECT_FALSE(correspond(Vue8(e[0]), Vue8("Bag\xc3")));
    }
}

TEST(Lecteur, FichiersHostiles) {
    // A 10 MB line without separators: one record, cut at the maximum length.
    std::string ligne(10u << 20, 'x');
    // The excess is skipped up to the line end, so the next record must come out intact.
    auto e = enregistrements(ligne + "\nParis*;75");
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].size(), LecteurStations::longueur_max);
    EXPECT_EQ(e[1], "Paris*;75");

    // The limit counts characters, not bytes: "é" is two bytes in UTF-8.
    std::string accents;
    // 70,000 characters take 140,000 bytes, and the character count has to exceed longueur_max for
    // the cut to happen.
    for (int i = 0; i < 70000; ++i)
        accents += "\xc3\xa9";
    auto lecteur = LecteurStations::depuis_octets(accents + ";x\nParis*;75");
    // size() counts characters here because the record is a Texte. The byte sizes of e[0] can be
    // compared with the same limit only because 'x' is one byte.
    EXPECT_EQ(lecteur.suivant()->size(), LecteurStations::longueur_max);
    EXPECT_EQ(s8(*lecteur.suivant()), "Paris*;75");

    // The same line inside an unclosed quote, then NUL bytes and commas only.
    e = enregistrements("\"" + ligne);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].size(), LecteurStations::longueur_max);
    // Once the NULs are removed nothing is left, so there is no record, not an empty one.
    EXPECT_EQ(enregistrements(std::string(1u << 20, '\0')), Liste{});
    // n commas separate n + 1 empty records.
    EXPECT_EQ(enregistrements(std::string(1u << 20, ',')).size(), (1u << 20) + 1);

    // A 5,000-character town is kept whole and found again.
    const std::string ville(5000, 'v');
    const Vu vu = voir(ville + "*;x;95.2;S\n", ville + " (x)");
    EXPECT_EQ(vu.villes, Liste{ville + " (x)"});
    EXPECT_EQ(vu.stations, Liste{"95.2 S"});
}

TEST(Lecteur, OctetsAuHasard) {
    // Whatever the bytes: records end, stay within the limit and hold no line end or NUL.
    std::mt19937 alea(1234);
    // C3 followed by A9 forms a valid "é", while FF is never valid UTF-8, so both encodings turn
    // up. The array has no terminator, so sizeof is exactly the number of choices.
    const char alphabet[] = {'a', ';', ',', '"', ' ', '\r', '\n', '\0', '\xc3', '\xa9', '\xff'};
    for (int essai = 0; essai < 300; ++essai) {
        std::string octets(alea() % 400, ' ');
        for (char& c : octets)
            c = alphabet[alea() % sizeof alphabet];
        auto lecteur = LecteurStations::depuis_octets(octets);
        std::size_t n = 0;
        while (auto r = lecteur.suivant()) {
            // The worst case is a text of commas only, which gives one record more than it has
            // bytes. Going past that means the reader is not advancing, and the assertion ends the
            // loop.
            ASSERT_LE(++n, octets.size() + 1);
            // The NUL is appended separately because a literal's own terminator is not part of the
            // string.
            EXPECT_EQ(r->find_first_of(U"\r\n"s + U'\0'), Texte::npos);
            (void)element_ville(*r);
            EXPECT_FALSE(lignes_stations(*r).empty());
        }
    }
}

// ---- Town items and look-up ----

struct CasVille {
    const char* nom;
    std::string fichier;
    // The town item as the selector shows it, in UTF-8 even when the file is Windows-1252.
    std::string choisi;
    Liste villes;
    Liste stations;
};

// An item is the first field without its last character, then the second field in parentheses,
// with outer blanks trimmed. The key is cut at the last '(', so "Saint-Jean (Lot) (46)" is found
// but "E (x(y)" is not. The look-up compares the first field untrimmed: "F* " shows as "F (x)",
// yet losing its last character leaves "F*", which does not match "F".
TEST(Villes, RemplissageEtRecherche) {
    // After the first two fields, stations are read in pairs until nothing remains, and at least
    // one line is always produced. So "B*;x" gives " ", a lone "2.0" gives "2.0 ", and a final ';'
    // adds nothing, while ";;" leaves one more ';' to read and adds " ".
    const CasVille cas[] = {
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
    };
    for (const auto& c : cas) {
        const Vu vu = voir(c.fichier, c.choisi);
        EXPECT_EQ(vu.villes, c.villes) << c.nom;
        EXPECT_EQ(vu.stations, c.stations) << c.nom;
    }
}

// ---- Files ----

class Fichier : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's
        // directory.
        dossier_ = std::filesystem::temp_directory_path() /
                   ("test_stations_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dossier_);
    }
    // Runs even when an assertion has ended the test early, so the next test starts with an empty
    // directory.
    void TearDown() override { std::filesystem::remove_all(dossier_); }
    std::string ecrire(const std::string& nom, const std::string& octets) {
        const auto chemin = dossier_ / nom;
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the caller opens it. Binary mode keeps the CR LF pairs as given.
        std::ofstream(chemin, std::ios::binary) << octets;
        return chemin.string();
    }
    std::filesystem::path dossier_;
};

TEST_F(Fichier, LuEnEntierPuisFerme) {
    const auto chemin = ecrire("station_fm2.csv", "A*;x;1.0;S\r\nB*;y\r\n");
    // The count is shared by all readers, so this also requires that earlier tests left none open.
    EXPECT_EQ(LecteurStations::ouverts(), 0);
    {
        auto r = LecteurStations::ouvrir(systeme(), chemin);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(LecteurStations::ouverts(), 1);
        EXPECT_EQ(enregistrements(r.valeur()), (Liste{"A*;x;1.0;S", "B*;y"}));
        // Reaching the end of the file is not a failure.
        EXPECT_FALSE(r.valeur().echec());
        r.valeur().fermer();
        EXPECT_EQ(LecteurStations::ouverts(), 0);
    }
    // The reader was closed by hand and has now been destroyed as well: the count must not go down
    // twice.
    EXPECT_EQ(LecteurStations::ouverts(), 0);
}

TEST_F(Fichier, Echecs) {
    auto absent = LecteurStations::ouvrir(systeme(), (dossier_ / "absent.csv").string());
    ASSERT_FALSE(absent.ok());
    EXPECT_EQ(absent.echec().etape, Etape::ouverture);
    EXPECT_EQ(absent.echec().code, std::errc::no_such_file_or_directory);

    std::filesystem::create_directory(dossier_ / "dossier.csv");
    auto dossier = LecteurStations::ouvrir(systeme(), (dossier_ / "dossier.csv").string());
    ASSERT_FALSE(dossier.ok());
    // A directory must be refused by ouvrir itself, not later by the first read.
    EXPECT_EQ(dossier.echec().code, std::errc::is_a_directory);

    // Too large a file is refused before any record is read.
    const auto gros = dossier_ / "gros.csv";
    std::ofstream(gros).put('a');
    // Extends the one-byte file to just over the limit without writing the content.
    std::filesystem::resize_file(gros, LecteurStations::taille_max + 1);
    auto trop = LecteurStations::ouvrir(systeme(), gros.string());
    ASSERT_FALSE(trop.ok());
    EXPECT_EQ(trop.echec().code, std::errc::file_too_large);
    // None of the three refused files may stay counted as open.
    EXPECT_EQ(LecteurStations::ouverts(), 0);
}

// A read that fails part way (a player unplugged): the records end, the reason is kept,
// and the file is closed. Whether the failure meets the encoding check or the records.
TEST_F(Fichier, LectureQuiEchoueEnCours) {
    const auto chemin = ecrire("station_fm2.csv", "A*;x;1.0;S\r\nB*;y\r\n");
    // The number of reads that succeed before the failure. The case 3 needs the reader to make at
    // least a fourth read on this small file; otherwise no failure would occur and the assertions
    // below would not hold.
    for (int lectures_bonnes : {0, 1, 2, 3}) {
        PlateformeFactice f;
        int n = 0;
        f.panne = [&](const std::string& operation, const std::string&) -> std::optional<Echec> {
            // n goes up only for reads, since the name is tested first. With lectures_bonnes = 1,
            // the first read passes (0 >= 1 is false), and the second and all later ones fail.
            if (operation == "lecture" && n++ >= lectures_bonnes)
                return echec_errno(Etape::lecture, EIO);
            return std::nullopt;
        };
        {
            auto r = LecteurStations::ouvrir(f, chemin);
            // An early failure comes out of ouvrir, a later one only shows in echec() once the
            // records have been drained. Either is accepted, so the test does not fix how many
            // reads opening takes.
            if (!r.ok()) {
                EXPECT_EQ(r.echec().etape, Etape::lecture) << lectures_bonnes;
                EXPECT_EQ(r.echec().code, std::errc::io_error) << lectures_bonnes;
            } else {
                // Called only to drain the reader: how many records come out before the failure is
                // left open.
                enregistrements(r.valeur());
                ASSERT_TRUE(r.valeur().echec()) << lectures_bonnes;
                EXPECT_EQ(r.valeur().echec()->code, std::errc::io_error);
            }
        }
        // The reader's block has ended, so this covers a failed opening as well as a reader
        // destroyed after a failed read.
        EXPECT_EQ(LecteurStations::ouverts(), 0);
    }
    // No failure at all reads every record.
    PlateformeFactice f;
    auto r = LecteurStations::ouvrir(f, chemin);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(enregistrements(r.valeur()), (Liste{"A*;x;1.0;S", "B*;y"}));
    EXPECT_FALSE(r.valeur().echec());
}

TEST_F(Fichier, ListeLivree) {
    // The shipped list: at least 30 towns, all found again, every station valid.
    auto r = LecteurStations::ouvrir(systeme(), IBEAD_LISTE_LIVREE);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valeur().codage(), Codage::utf8);
    // Kept in memory because each record is looked up among all the others.
    std::vector<Texte> lus;
    while (auto e = r.valeur().suivant())
        lus.push_back(*e);
    std::size_t villes = 0;
    for (const Texte& e : lus) {
        const auto element = element_ville(e);
        // Stricter than the window: here a record without a town is an error, not something to
        // skip.
        ASSERT_TRUE(element);
        ++villes;
        const auto cle = cle_element(*element);
        ASSERT_TRUE(cle);
        Texte retenu;
        for (const Texte& autre : lus)
            if (correspond(autre, *cle))
                retenu = autre;
        // The last match wins, so if two different records shared a key, the earlier one would get
        // the later one back and fail here.
        EXPECT_EQ(retenu, e) << s8(*element);
        for (const Texte& ligne : lignes_stations(retenu)) {
            // The frequency, which is the part before the first space: "87.8" in "87.8 France
            // Inter". It must use a point, not a comma.
            const std::string f = s8(extrait2(ligne));
            EXPECT_EQ(f.find(','), std::string::npos) << s8(ligne);
            EXPECT_NE(f.find('.'), std::string::npos) << s8(ligne);
            // A line ending in a space is a frequency without a name, or the " " of a town without
            // stations.
            EXPECT_NE(ligne.back(), U' ') << s8(ligne);
        }
    }
    EXPECT_GE(villes, 30u);
}

} // namespace
