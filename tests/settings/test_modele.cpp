// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The table of fields: what each accepts and refuses, the reading in the load's order,
// the changes with their side effects, and the values as texts.

#include "settings/courbes_defaut.h"
#include "settings/encodages.h"
#include "settings/modele.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace ibead::modele {
namespace {

Tampon motif() {
    Tampon t{};
    for (std::size_t k = 0; k < t.size(); ++k)
        t[k] = static_cast<std::uint8_t>(k * 7 + 3);
    return t;
}

// An image that every control can show: each field at its smallest accepted value.
Tampon lisible() {
    Tampon t = motif();
    for (const Champ& c : table)
        EXPECT_TRUE(changer(t, c, c.min)) << c.nom();
    return t;
}

TEST(Table, NomsUniquesEnAsciiEtPlacesSansChevauchement) {
    std::set<std::string_view> noms;
    std::set<std::size_t> octets;
    for (const Champ& c : table) {
        EXPECT_TRUE(noms.insert(c.nom()).second) << c.nom();
        for (char x : c.nom())
            EXPECT_TRUE((x >= 'a' && x <= 'z') || (x >= '0' && x <= '9') || x == '_') << c.nom();
        for (std::size_t o = c.place; o < c.place + c.taille; ++o) {
            EXPECT_LT(o, taille_tampon) << c.nom();
            EXPECT_TRUE(octets.insert(o).second) << c.nom() << " overlaps at " << o;
        }
        EXPECT_EQ(trouver(c.nom()), &c);
        if (c.sorte == Sorte::option) {
            EXPECT_EQ(c.legendes.size(), static_cast<std::size_t>(c.max + 1)) << c.nom();
        }
    }
    EXPECT_EQ(trouver("inconnu"), nullptr);
    EXPECT_EQ(&bande(3, 2), trouver("courbe_rock_1k"));
    EXPECT_EQ(&frequence(14), trouver("preset_fm_15"));
    EXPECT_EQ(&champ<"contraste">(), trouver("contraste"));
}

// For each kind of field, by one field of it: values accepted at the edges, refused just
// past them, as a typed value and as a text.
struct Cas {
    const char* nom;
    std::vector<std::string> acceptes; // texts accepted
    std::vector<int> valeurs;          // the values they read
    std::vector<std::string> refuses;
    std::string liste; // what the refusal lists
};
const Cas cas[] = {
    {"egaliseur_actif",
     {"Normal", "Extrême basse", "Auto"},
     {0, 5, 11},
     {"normal", "Auto ", "0", ""},
     "\"Normal\", \"Jazz\", \"Pop\""},
    {"retroeclairage", {"Eteint en permanece"}, {5}, {"Eteint en permanence"}, "\"3 S\""},
    {"preset_fm_actif", {"1", "15"}, {0, 14}, {"0", "16", "-1", "1.0", " 1"}, "de 1 à 15"},
    {"preset_fm_7",
     {"87.5", "108,0", "100.1"},
     {87500, 108000, 100100},
     {"87.4", "108.1", "100", ""},
     "de 87.5 à 108.0"},
    {"contraste", {"0", "10"}, {0, 10}, {"11", "-1", "5.0", "x", "+5"}, "de 0 à 10"},
    {"son_3d", {"0", "10"}, {0, 10}, {"11", "-1"}, "de 0 à 10"},
    {"courbe_perso_16k", {"-12", "20", "0"}, {-12, 20, 0}, {"-13", "21", "2O"}, "de -12 à 20"},
};

TEST(Table, ValeursAccepteesEtRefuseesParSorte) {
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        const Champ& c = *trouver(k.nom);
        for (std::size_t i = 0; i < k.acceptes.size(); ++i) {
            const auto v = analyser(c, k.acceptes[i]);
            ASSERT_TRUE(v) << k.acceptes[i] << ": " << v.echec();
            EXPECT_EQ(*v, k.valeurs[i]);
            Tampon t = motif();
            EXPECT_TRUE(changer(t, c, *v));
            EXPECT_EQ(lire(t, c).valeur, *v);
        }
        for (const std::string& s : k.refuses) {
            const auto v = analyser(c, s);
            ASSERT_FALSE(v) << s;
            EXPECT_NE(v.echec().find(k.nom), std::string::npos) << v.echec();
            EXPECT_NE(v.echec().find(k.liste), std::string::npos) << v.echec();
        }
        // A typed value out of range writes nothing.
        for (const int v : {c.min - 1, c.max + 1}) {
            Tampon t = motif();
            EXPECT_FALSE(changer(t, c, v));
            EXPECT_EQ(t, motif());
        }
    }
}

// For each field, the first value its control cannot show, and the value read then.
TEST(Table, PremiereValeurIllisiblePourChaqueChamp) {
    for (const Champ& c : table) {
        SCOPED_TRACE(std::string(c.nom()));
        Tampon t = lisible();
        switch (c.sorte) {
        case Sorte::option:
        case Sorte::preset_choisi:
            t[c.place] = static_cast<std::uint8_t>(c.max);
            EXPECT_EQ(lire(t, c).valeur, c.max);
            t[c.place] = static_cast<std::uint8_t>(c.max + 1);
            EXPECT_EQ(lire(t, c).valeur, std::nullopt);
            EXPECT_EQ(lire(t, c).brut, c.max + 1);
            break;
        case Sorte::contraste:
            t[c.place] = 105; // 10.5 goes to the even 10
            EXPECT_EQ(lire(t, c).valeur, 10);
            t[c.place] = 106;
            EXPECT_EQ(lire(t, c).valeur, std::nullopt);
            EXPECT_EQ(lire(t, c).brut, 11);
            break;
        case Sorte::bande:
            t[c.place] = 21;
            EXPECT_EQ(lire(t, c).valeur, std::nullopt);
            EXPECT_EQ(lire(t, c).brut, 21);
            t[c.place] = 243;
            EXPECT_EQ(lire(t, c).brut, -13);
            EXPECT_EQ(lire(t, c).valeur, std::nullopt);
            break;
        case Sorte::frequence:
        case Sorte::niveau:
            // Always shown: any stored bytes read something.
            for (int v : {0, 255}) {
                t.fill(static_cast<std::uint8_t>(v));
                EXPECT_TRUE(lire(t, c).valeur.has_value());
            }
            break;
        }
    }
}

TEST(Changer, ParNomEtTexteAvecSesEffets) {
    Tampon t = motif();
    ASSERT_TRUE(changer(t, "preset_fm_4", "101.3"));
    Tampon attendu = motif();
    ecrire_frequence(attendu, champs::freq_preset(3), 101300);
    EXPECT_EQ(t, attendu);
    // Choosing the preset makes its frequency the current one.
    ASSERT_TRUE(changer(t, "preset_fm_actif", "4"));
    attendu[champs::num_preset_fm] = 3;
    ecrire_frequence(attendu, champs::freq_courante, 101300);
    EXPECT_EQ(t, attendu);

    const auto inconnu = changer(t, "contrast", "5");
    ASSERT_FALSE(inconnu);
    EXPECT_EQ(inconnu.echec(), "aucun réglage ne s'appelle \"contrast\"");
    EXPECT_FALSE(changer(t, "contraste", "12"));
    EXPECT_EQ(t, attendu);
}

// Each field's change writes its own bytes and, for the preset in use, the current
// frequency; every other byte is kept.
TEST(Changer, NeToucheQueSesOctets) {
    for (const Champ& c : table) {
        SCOPED_TRACE(std::string(c.nom()));
        Tampon t = motif();
        ASSERT_TRUE(changer(t, c, c.max));
        const Tampon avant = motif();
        for (std::size_t o = 0; o < t.size(); ++o) {
            const bool du_champ = o >= c.place && o < c.place + c.taille;
            const bool courante = c.sorte == Sorte::preset_choisi && o >= champs::freq_courante &&
                                  o < champs::freq_courante + 3;
            if (!du_champ && !courante) {
                ASSERT_EQ(t[o], avant[o]) << "byte " << o;
            }
        }
        EXPECT_EQ(lire(t, c).valeur, c.max);
    }
}

TEST(Texte, CommeLaFenetreLesEcrit) {
    struct {
        const char* nom;
        int valeur;
        const char* texte;
    } const textes[] = {
        {"qualite_enregistrement", 6, "48 Khz"},
        {"ecouteurs", 0, "Mini écouteurs"},
        {"preset_fm_actif", 0, "1"},
        {"preset_fm_1", 87550, "87.6"},
        {"preset_fm_1", 0, ".0"},
        {"contraste", 7, "7"},
        {"courbe_normal_62", -12, "-12"},
    };
    for (const auto& x : textes) {
        const Champ& c = *trouver(x.nom);
        EXPECT_EQ(texte(c, x.valeur), x.texte) << x.nom;
    }
    EXPECT_EQ(texte(*trouver("preset_fm_1"), 99900, ","), "99,9");
    // Every accepted value's text reads back as that value.
    for (const Champ& c : table) {
        const int pas = c.sorte == Sorte::frequence ? 100 : 1;
        for (int v = c.min; v <= c.max; v += pas) {
            const auto relu = analyser(c, texte(c, v));
            ASSERT_TRUE(relu) << c.nom() << " " << v;
            EXPECT_EQ(*relu, v) << c.nom();
        }
    }
}

// The image read into values, then those values written back, gives the same 600 bytes,
// those of no field included, for images whose every field is canonical.
TEST(Lecture, ImageValeursImage) {
    std::mt19937 alea(29);
    for (int essai = 0; essai < 200; ++essai) {
        Tampon t;
        for (auto& o : t)
            o = static_cast<std::uint8_t>(alea());
        for (const Champ& c : table) {
            std::uniform_int_distribution<int> d(c.min, c.max);
            int v = d(alea);
            if (c.sorte == Sorte::frequence)
                v = v / 100 * 100;
            changer(t, c, v);
        }
        const int courbe = essai % (champs::nb_courbes + 1) - 1;
        const Lecture l = lire(t, courbe);
        ASSERT_FALSE(l.refus);
        EXPECT_TRUE(l.refusees.empty());
        EXPECT_EQ(l.valeurs.size() + l.autres.size(), table.size());
        // Bytes of no field come from the image; the fields, the current frequency
        // included, from the values read.
        Tampon refait = t;
        for (const Champ& c : table)
            for (std::size_t o = c.place; o < c.place + c.taille; ++o)
                refait[o] = 0;
        for (std::size_t o = champs::freq_courante; o < champs::freq_courante + 3; ++o)
            refait[o] = 0;
        for (const auto& liste : {l.valeurs, l.autres})
            for (const Valeur& v : liste)
                ASSERT_TRUE(changer(refait, *v.champ, v.valeur));
        EXPECT_EQ(refait, t) << "trial " << essai;
    }
}

// Wherever a load stops, which field refused which value read, and the fields shown
// before it: every one before it in the table, the shown curve's bands only.
TEST(Lecture, ArretAuPremierRefus) {
    for (const int courbe : {0, 10}) {
        for (const Champ& c : table) {
            const bool refusable = c.sorte != Sorte::frequence && c.sorte != Sorte::niveau;
            if (!refusable || (c.sorte == Sorte::bande && c.numero != courbe)) {
                continue;
            }
            SCOPED_TRACE(std::string(c.nom()));
            Tampon t = lisible();
            t[c.place] = c.sorte == Sorte::bande ? 100 : 200;
            const Lecture l = lire(t, courbe);
            ASSERT_TRUE(l.refus);
            EXPECT_EQ(l.refus->champ, &c);
            const int brut = c.sorte == Sorte::bande       ? -156
                             : c.sorte == Sorte::contraste ? 20
                                                           : 200;
            EXPECT_EQ(l.refus->brut, brut);
            std::vector<const Champ*> avant;
            for (const Champ& d : table) {
                if (&d == &c) {
                    break;
                }
                if (d.sorte != Sorte::bande || d.numero == courbe) {
                    avant.push_back(&d);
                }
            }
            ASSERT_EQ(l.valeurs.size(), avant.size());
            for (std::size_t i = 0; i < avant.size(); ++i) {
                EXPECT_EQ(l.valeurs[i].champ, avant[i]);
                EXPECT_EQ(l.valeurs[i].valeur, avant[i]->min);
            }
            EXPECT_TRUE(l.autres.empty());
        }
    }
    // A band of a curve not shown stops nothing; it is listed with its value read.
    Tampon t = lisible();
    t[bande(4, 1).place] = 30;
    const Lecture l = lire(t, 0);
    EXPECT_FALSE(l.refus);
    ASSERT_EQ(l.refusees.size(), 1u);
    EXPECT_EQ(l.refusees[0], (Refus{&bande(4, 1), 30}));
    EXPECT_EQ(l.autres.size(), 49u);
    // No curve shown: no band read during the load.
    EXPECT_EQ(lire(t, -1).valeurs.size(), table.size() - 55);
}

} // namespace
} // namespace ibead::modele
