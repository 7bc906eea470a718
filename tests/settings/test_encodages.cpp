// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The five encodings, byte for byte, with the values that matter at their edges.

#include "settings/champs.h"
#include "settings/encodages.h"
#include "settings/modele.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ibead {
namespace {

// An image whose every cell differs from its neighbours, to catch stray writes.
Tampon motif() {
    // Neighbouring cells differ by 7 modulo 256: cell 36 holds 255 and cell 37 wraps to 6. The
    // pattern depends on the index alone, so any two calls give equal images.
    Tampon t{};
    for (std::size_t k = 0; k < t.size(); ++k) {
        t[k] = static_cast<std::uint8_t>(k * 7 + 3);
    }
    return t;
}

// The bytes come back as ints so that they compare directly with the expected lists and print as
// numbers, not characters, on failure. The caller must keep o + n within the image, as nothing
// checks it here.
std::vector<int> octets(const Tampon& t, std::size_t o, std::size_t n) {
    return std::vector<int>(t.begin() + static_cast<std::ptrdiff_t>(o),
                            t.begin() + static_cast<std::ptrdiff_t>(o + n));
}

// Every cell outside [o, o + n) still holds the pattern.
void seul_champ_change(const Tampon& t, std::size_t o, std::size_t n) {
    // The comparison is with a fresh pattern, so the image passed in must have started as motif()
    // and have had only the tested field written. A failed ASSERT_EQ leaves this helper only; the
    // calling test carries on.
    const Tampon avant = motif();
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (k < o || k >= o + n) {
            ASSERT_EQ(t[k], avant[k]) << "cell " << k << " changed";
        }
    }
}

// --- Option index byte -------------------------------------------------------------------

struct Groupe {
    const char* nom;
    std::size_t o;
    int nb;
};

// Offsets and button counts as the player and the window have them.
const Groupe groupes[] = {
    {"egal_actif", 234, 12},     {"num_preset_fm", 120, 15}, {"mode_repetition", 252, 6},
    {"extinction_auto", 261, 5}, {"retroeclairage", 270, 6}, {"mode_usb", 288, 2},
    {"qualite_enreg", 315, 7},   {"vitesse_defil", 504, 6},  {"touche_ab", 531, 5},
    {"focus", 567, 2},           {"ecouteurs", 585, 6},
};

// Each group above is a field of the model's table, with as many values as buttons.
TEST(Option, PositionsEtNombresDeChaqueGroupe) {
    for (const Groupe& g : groupes) {
        const modele::Champ* trouve = nullptr;
        // The field is found by its offset, not by its name, so g.nom serves only to label
        // failures.
        for (const modele::Champ& c : modele::table) {
            if (c.place == g.o) {
                trouve = &c;
            }
        }
        // This has to be an ASSERT: the checks below dereference the pointer, and must not run
        // when no field starts at that offset.
        ASSERT_NE(trouve, nullptr) << g.nom;
        EXPECT_TRUE(trouve->sorte == modele::Sorte::option ||
                    trouve->sorte == modele::Sorte::preset_choisi)
            << g.nom;
        EXPECT_EQ(trouve->min, 0) << g.nom;
        // The table's maximum is inclusive and counts from 0, so 12 buttons go with a maximum of
        // 11.
        EXPECT_EQ(trouve->max + 1, g.nb) << g.nom;
    }
}

TEST(Option, LeDernierBoutonSeLitEtLeSuivantNon) {
    for (const Groupe& g : groupes) {
        Tampon t = motif();
        ecrire_option(t, g.o, g.nb - 1);
        EXPECT_EQ(t[g.o], g.nb - 1) << g.nom;
        seul_champ_change(t, g.o, 1);
        EXPECT_EQ(lire_option(t, g.o, g.nb), g.nb - 1) << g.nom;
        ecrire_option(t, g.o, 0);
        EXPECT_EQ(lire_option(t, g.o, g.nb), 0) << g.nom;
        // The byte is set directly, past the writer, to give the reader the first value that has
        // no button. With 2 buttons, 0 and 1 are readable and 2 gives no value.
        t[g.o] = static_cast<std::uint8_t>(g.nb);
        EXPECT_EQ(lire_option(t, g.o, g.nb), std::nullopt) << g.nom;
        t[g.o] = 255;
        EXPECT_EQ(lire_option(t, g.o, g.nb), std::nullopt) << g.nom;
    }
}

TEST(Option, ExemplesDuBaladeur) {
    Tampon t{};
    // A literal offset on one side and the named constant on the other also pin the constant: if
    // either moved, the value would not be found.
    t[261] = 3; // "5 mn"
    EXPECT_EQ(lire_option(t, champs::extinction_auto, 5), 3);
    ecrire_option(t, champs::mode_usb, 1); // "Clef USB +charge"
    EXPECT_EQ(t[288], 1);
    t[234] = 12;
    EXPECT_EQ(lire_option(t, champs::egal_actif, 12), std::nullopt);
}

// --- Frequency encoding ------------------------------------------------------------------

TEST(Frequence, EcritureEtRelecture) {
    struct Cas {
        std::uint32_t khz;
        std::vector<int> attendu;
    };
    // The low byte comes first: 204 + 85 * 256 + 1 * 65536 = 87500. The pair 65535 and 65536
    // checks the carry into the third byte.
    const Cas cas[] = {
        {87500, {204, 85, 1}}, {100000, {160, 134, 1}}, {108000, {224, 165, 1}},
        {0, {0, 0, 0}},        {65535, {255, 255, 0}},  {65536, {0, 0, 1}},
    };
    for (const Cas& c : cas) {
        // The first and last presets are the two ends of the block, where a wrong record size or
        // start would show.
        for (int k : {0, 14}) {
            Tampon t = motif();
            const std::size_t o = champs::freq_preset(k);
            ecrire_frequence(t, o, c.khz);
            EXPECT_EQ(octets(t, o, 3), c.attendu) << c.khz << " kHz, preset " << k;
            seul_champ_change(t, o, 3);
            EXPECT_EQ(lire_frequence(t, o), c.khz);
        }
    }
}

TEST(Frequence, LesPreselectionsSontOuLeBaladeurLesGarde) {
    EXPECT_EQ(champs::freq_preset(0), 129u);
    // Fourteen steps lead from 129 to 213, which is 6 bytes a record. The last frequency fills 213
    // to 215, leaving 216 as the final byte of the block.
    EXPECT_EQ(champs::freq_preset(14), 213u);
    // Record bytes 0, 1 and 5 of the last preset end the block at 216.
    EXPECT_EQ(champs::presets_fm + champs::taille_preset * 15 - 1, 216u);
}

TEST(Frequence, LaFrequenceCouranteCopieLaPreselectionOctetParOctet) {
    for (int k : {0, 7, 14}) {
        Tampon t = motif();
        const std::size_t o = champs::freq_preset(k);
        // Bytes no frequency write would produce: the copy must not re-encode them.
        t[o] = 1;
        t[o + 1] = 2;
        t[o + 2] = 250;
        // The expected image is taken after the source bytes are planted and before the copy, so
        // comparing whole images shows both a stray write and any change to the preset itself.
        Tampon attendu = t;
        copier_freq_courante(t, k);
        attendu[111] = 1;
        attendu[112] = 2;
        attendu[113] = 250;
        EXPECT_EQ(t, attendu) << "preset " << k;
    }
}

// --- Band encoding -----------------------------------------------------------------------

TEST(Bande, LEcritureFixeToujoursLesTroisOctets) {
    struct Cas {
        int v;
        std::vector<int> attendu;
    };
    // Negative values are sign-extended over three bytes: -12 gives 256 - 12 = 244, then 255 and
    // 255. Positive ones need zeros above, which the pattern underneath would spoil if only the
    // first byte were written.
    const Cas cas[] = {
        {-1, {255, 255, 255}}, {-12, {244, 255, 255}}, {0, {0, 0, 0}},
        {20, {20, 0, 0}},      {-6, {250, 255, 255}},  {1, {1, 0, 0}},
    };
    for (const Cas& c : cas) {
        for (auto [p, b] : {std::pair{0, 0}, std::pair{10, 4}, std::pair{3, 2}}) {
            Tampon t = motif();
            const std::size_t o = champs::bande(p, b);
            ecrire_bande(t, o, c.v);
            EXPECT_EQ(octets(t, o, 3), c.attendu) << c.v << " at curve " << p << " band " << b;
            seul_champ_change(t, o, 3);
            EXPECT_EQ(lire_bande(t, o), c.v);
        }
    }
}

TEST(Bande, LaLectureNeRegardeQueLePremierOctet) {
    struct Cas {
        int premier;
        int brut;
        // Empty when the decoded value falls outside -12 to 20, whereas brut still gives what was
        // decoded.
        std::optional<int> montrable;
    };
    // The sign turns between 80 and 81: 80 is read as it stands, 81 as 81 - 256 = -175. Both are
    // out of range, as are 21 and 243, the nearest misses on either side of the accepted values.
    const Cas cas[] = {
        {0, 0, 0},
        {20, 20, 20},
        {21, 21, std::nullopt},
        {80, 80, std::nullopt},
        {81, -175, std::nullopt},
        {243, -13, std::nullopt},
        {244, -12, -12},
        {250, -6, -6},
        {255, -1, -1},
    };
    for (const Cas& c : cas) {
        // Upper bytes that contradict the sign: they must not matter.
        for (auto [milieu, haut] : {std::pair{0, 0}, std::pair{255, 255}, std::pair{17, 99}}) {
            Tampon t{};
            const std::size_t o = champs::bande(2, 1);
            t[o] = static_cast<std::uint8_t>(c.premier);
            t[o + 1] = static_cast<std::uint8_t>(milieu);
            t[o + 2] = static_cast<std::uint8_t>(haut);
            EXPECT_EQ(lire_bande_brute(t, o), c.brut) << "first byte " << c.premier;
            EXPECT_EQ(lire_bande(t, o), c.montrable) << "first byte " << c.premier;
        }
    }
}

TEST(Bande, MoinsSixLuSeReecritAvecLesOctetsHauts) {
    Tampon t{};
    const std::size_t o = champs::bande(0, 0);
    // The upper bytes stay 0, which a write of -6 would not leave. The read still gives 250 - 256
    // = -6, so the optional dereferenced below holds a value.
    t[o] = 250;
    ecrire_bande(t, o, *lire_bande(t, o));
    EXPECT_EQ(octets(t, o, 3), (std::vector<int>{250, 255, 255}));
}

TEST(Bande, LesCourbesCouvrentLeurBloc) {
    EXPECT_EQ(champs::bande(0, 0), 324u);
    // A curve takes 15 bytes and a band 3, hence 324 + 3 * 15 + 2 * 3 = 375.
    EXPECT_EQ(champs::bande(3, 2), 375u); // rock, 1K
    EXPECT_EQ(champs::bande(10, 4) + 2, 488u);
}

// --- Level encoding ----------------------------------------------------------------------

TEST(Niveau, LEcritureRangeLaLigneDeLaTable) {
    // The row index is the level, from 0 to 10. The third byte differs in every row, which is what
    // lets a level be read back from that byte alone.
    const std::vector<std::vector<int>> lignes = {
        {6, 0, 0},     {210, 204, 12}, {158, 153, 25},  {106, 102, 38}, {54, 51, 51},    {2, 0, 64},
        {26, 204, 76}, {154, 153, 89}, {102, 102, 102}, {50, 51, 115},  {254, 255, 127},
    };
    EXPECT_EQ(champs::son_3d, 558u);
    EXPECT_EQ(champs::true_bass, 576u);
    for (std::size_t o : {champs::son_3d, champs::true_bass}) {
        for (int n = 0; n <= 10; ++n) {
            Tampon t = motif();
            ecrire_niveau(t, o, n);
            EXPECT_EQ(octets(t, o, 3), lignes[static_cast<std::size_t>(n)])
                << "level " << n << " at " << o;
            seul_champ_change(t, o, 3);
            EXPECT_EQ(lire_niveau(t, o), n);
        }
    }
}

TEST(Niveau, LuParLOctetHautSeul) {
    struct Cas {
        int haut;
        int niveau;
    };
    // A high byte must match a row exactly: 12 reads as level 1, but 13 is not rounded to it and
    // falls back to 5, like 1, 200 and 255.
    const Cas cas[] = {
        {0, 0}, {12, 1}, {64, 5}, {76, 6}, {127, 10}, {200, 5}, {13, 5}, {255, 5}, {1, 5},
    };
    for (std::size_t o : {champs::son_3d, champs::true_bass}) {
        for (const Cas& c : cas) {
            // The same high byte is tried over different lower bytes, including the 6, 0 of level
            // 0's row, to show that they have no influence.
            for (auto [bas, milieu] : {std::pair{0, 0}, std::pair{255, 255}, std::pair{6, 0}}) {
                Tampon t{};
                t[o] = static_cast<std::uint8_t>(bas);
                t[o + 1] = static_cast<std::uint8_t>(milieu);
                t[o + 2] = static_cast<std::uint8_t>(c.haut);
                EXPECT_EQ(lire_niveau(t, o), c.niveau) << "high byte " << c.haut << " at " << o;
            }
        }
    }
}

// --- Contrast encoding -------------------------------------------------------------------

TEST(Contraste, LEcritureRangeDixFoisLaValeur) {
    for (int v = 0; v <= 10; ++v) {
        Tampon t = motif();
        ecrire_contraste(t, v);
        // The literal offset pins champs::contraste as well as the scale: 7 is stored as 70 in the
        // single byte at 594.
        EXPECT_EQ(t[594], 10 * v);
        seul_champ_change(t, champs::contraste, 1);
        EXPECT_EQ(lire_contraste(t), v);
    }
}

TEST(Contraste, LaLectureArronditLesMoitiesAuPair) {
    struct Cas {
        int octet;
        int brut;
        std::optional<int> montrable;
    };
    // Halves go to the even neighbour: 25 is 2.5 and gives 2, 35 is 3.5 and gives 4. So 105 still
    // reads as 10, while 106 rounds to 11, past the maximum, and has a raw value only.
    const Cas cas[] = {
        {0, 0, 0},
        {4, 0, 0},
        {5, 0, 0},
        {6, 1, 1},
        {14, 1, 1},
        {15, 2, 2},
        {25, 2, 2},
        {35, 4, 4},
        {45, 4, 4},
        {47, 5, 5},
        {55, 6, 6},
        {95, 10, 10},
        {100, 10, 10},
        {105, 10, 10},
        {106, 11, std::nullopt},
        {115, 12, std::nullopt},
        {255, 26, std::nullopt},
    };
    for (const Cas& c : cas) {
        Tampon t{};
        t[594] = static_cast<std::uint8_t>(c.octet);
        EXPECT_EQ(lire_contraste_brut(t), c.brut) << "byte " << c.octet;
        EXPECT_EQ(lire_contraste(t), c.montrable) << "byte " << c.octet;
    }
}

} // namespace
} // namespace ibead
