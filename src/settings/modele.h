// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The settings as one table of named fields: every value the window shows, where it lies,
// what it accepts, how it reads and how a change of it is written. No Qt, no I/O.
//
// How to use it:
//   - modele::champs() is the table, in the order a load shows the fields. Each Champ has
//     its stable name (nom(), ASCII), its kind, its first byte, its accepted values
//     (min..max, an option's index into its captions) and, for an option, its captions.
//   - modele::trouver("contraste") gives a field by name at run time (nullptr when none);
//     modele::champ<"contraste">() at compile time, a typo failing the build.
//   - modele::lire(image, courbe) reads a whole image as the window's load does: the values
//     in their order up to the first one that no control can show (refus: which field,
//     which value read), then, when the load went through, the bands of the other curves.
//     `courbe` is the curve the window shows (0 after start-up, -1 for none).
//   - modele::changer(image, champ, valeur) writes one accepted value with its side
//     effects (a preset chosen copies its frequency into the current frequency);
//     modele::changer(image, "nom", "texte") parses the text first.
//   - modele::texte(champ, valeur) is the value as the window shows it (a caption, a
//     number, a frequency in MHz); modele::analyser(champ, texte) reads such a text back,
//     or says in French why not, with the accepted values.

#include "commun/resultat.h"
#include "settings/champs.h"
#include "settings/tampon.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ibead::modele {

enum class Sorte {
    option,        // a group of buttons: the index of the chosen one, one byte
    preset_choisi, // the preset in use, shown as its number from 1
    frequence,     // a preset's frequency, in kHz
    contraste,     // the contrast, stored ten times
    niveau,        // a level of the 3D sound, one of eleven rows
    bande,         // a band of an equalizer curve
};

// Each option group's captions, top to bottom (UTF-8, as the window writes them).
inline constexpr const char* legendes_egaliseur[] = {
    "Normal", "Jazz",           "Pop",    "Rock",      "Classique", "Extrême basse", "Techno",
    "Dance",  "Live (concert)", "Reggae", "Personnel", "Auto",
};
inline constexpr const char* legendes_repetition[] = {
    "Normal", "Répétition 1", "Répétition tout", "shuffle", "Shuffle répété", "Aléatoire répété"};
inline constexpr const char* legendes_qualite[] = {"8 Khz",  "11 Khz", "16 Khz", "22 Khz",
                                                   "32 Khz", "44 Khz", "48 Khz"};
inline constexpr const char* legendes_vitesse[] = {"X 1", "X 2", "X 3", "X 4", "X 6", "X 8"};
inline constexpr const char* legendes_extinction[] = {"Inhibée", "1 mn", "2 mn", "5 mn", "10 mn"};
inline constexpr const char* legendes_retroeclairage[] = {
    "3 S", "5 Sec.", "10 Sec.", "20 Sec", "Allumé en permanence", "Eteint en permanece"};
inline constexpr const char* legendes_usb[] = {"I-Bead +charge", "Clef USB +charge"};
inline constexpr const char* legendes_ecouteurs[] = {
    "Mini écouteurs", "Ecouteurs", "Casque", "Baffles", "Enceintes", "Grandes enceintes",
};
inline constexpr const char* legendes_focus[] = {"Graves", "Aigües"};
inline constexpr const char* legendes_touche_ab[] = {
    "SRS-WOW-3D", "Enregistrement", "Saut dossier", "Saut 10 plages", "retour 5 secondes",
};

// The curves' and bands' names in field names (ASCII), by number.
inline constexpr const char* noms_courbes[champs::nb_courbes] = {
    "normal", "jazz",  "pop",  "rock",   "classique", "extreme_basses",
    "techno", "danse", "live", "reggae", "perso",
};
inline constexpr const char* noms_bandes[champs::nb_bandes] = {"62", "250", "1k", "4k", "16k"};

// The frequencies a preset accepts, in kHz.
inline constexpr int frequence_min = 87500;
inline constexpr int frequence_max = 108000;

struct Champ {
    std::array<char, 32> nom_{}; // see nom()
    Sorte sorte = Sorte::option;
    std::size_t place = 0;                 // first byte
    std::size_t taille = 1;                // bytes a change writes (side effects aside)
    int min = 0, max = 0;                  // accepted values
    std::span<const char* const> legendes; // an option's captions, by index
    int numero = -1;                       // a preset's number from 0; a band's curve
    int bande = -1;                        // a band's number in its curve

    constexpr std::string_view nom() const { return std::string_view(nom_.data()); }
};

namespace detail {

constexpr std::array<char, 32> nom(std::string_view a, std::string_view b = {},
                                   std::string_view c = {}) {
    std::array<char, 32> n{};
    std::size_t i = 0;
    for (std::string_view morceau : {a, b, c})
        for (char x : morceau)
            n[i++] = x;
    return n;
}

constexpr std::string_view numero(int k) {
    constexpr std::string_view nombres[] = {"1", "2",  "3",  "4",  "5",  "6",  "7", "8",
                                            "9", "10", "11", "12", "13", "14", "15"};
    return nombres[k];
}

constexpr Champ option(std::string_view nom, std::size_t place,
                       std::span<const char* const> legendes) {
    Champ c;
    c.nom_ = detail::nom(nom);
    c.place = place;
    c.max = static_cast<int>(legendes.size()) - 1;
    c.legendes = legendes;
    return c;
}

constexpr Champ autre(std::string_view nom, Sorte s, std::size_t place, std::size_t taille, int min,
                      int max) {
    Champ c;
    c.nom_ = detail::nom(nom);
    c.sorte = s;
    c.place = place;
    c.taille = taille;
    c.min = min;
    c.max = max;
    return c;
}

// Gives each row of the table to `f`, in the order a load shows the fields.
template <class F> constexpr void lignes(F&& f) {
    f(option("egaliseur_actif", champs::egal_actif, legendes_egaliseur));
    for (int k = 0; k < champs::nb_presets; ++k) {
        Champ c =
            autre("", Sorte::frequence, champs::freq_preset(k), 3, frequence_min, frequence_max);
        c.nom_ = detail::nom("preset_fm_", numero(k));
        c.numero = k;
        f(c);
    }
    f(autre("preset_fm_actif", Sorte::preset_choisi, champs::num_preset_fm, 1, 0,
            champs::nb_presets - 1));
    f(option("repetition", champs::mode_repetition, legendes_repetition));
    f(option("qualite_enregistrement", champs::qualite_enreg, legendes_qualite));
    f(option("vitesse_defilement", champs::vitesse_defil, legendes_vitesse));
    f(option("extinction_auto", champs::extinction_auto, legendes_extinction));
    f(option("retroeclairage", champs::retroeclairage, legendes_retroeclairage));
    f(option("mode_usb", champs::mode_usb, legendes_usb));
    f(option("ecouteurs", champs::ecouteurs, legendes_ecouteurs));
    f(option("focus", champs::focus, legendes_focus));
    f(option("touche_ab", champs::touche_ab, legendes_touche_ab));
    f(autre("contraste", Sorte::contraste, champs::contraste, 1, 0, 10));
    f(autre("true_bass", Sorte::niveau, champs::true_bass, 3, 0, 10));
    f(autre("son_3d", Sorte::niveau, champs::son_3d, 3, 0, 10));
    // The curves come last: a load reads only the one shown.
    for (int p = 0; p < champs::nb_courbes; ++p)
        for (int b = 0; b < champs::nb_bandes; ++b) {
            Champ c = autre("", Sorte::bande, champs::bande(p, b), 3, -12, 20);
            c.nom_ = detail::nom("courbe_", noms_courbes[p], "_");
            std::size_t fin = c.nom().size();
            for (char x : std::string_view(noms_bandes[b]))
                c.nom_[fin++] = x;
            c.numero = p;
            c.bande = b;
            f(c);
        }
}

constexpr std::size_t nb_champs() {
    std::size_t n = 0;
    lignes([&n](const Champ&) { ++n; });
    return n;
}

constexpr std::array<Champ, nb_champs()> table() {
    std::array<Champ, nb_champs()> t{};
    std::size_t i = 0;
    lignes([&](const Champ& c) { t[i++] = c; });
    return t;
}

} // namespace detail

// Every field, in the order a load shows them; the curves last, curve by curve.
inline constexpr std::array<Champ, detail::nb_champs()> table = detail::table();

inline std::span<const Champ> champs() {
    return table;
}

// The position of a field in the table, or table.size() when no field has that name.
constexpr std::size_t position(std::string_view nom) {
    std::size_t i = 0;
    while (i < table.size() && table[i].nom() != nom)
        ++i;
    return i;
}

// A name written in the code, checked by the compiler.
template <std::size_t N> struct Nom {
    char texte[N];
    consteval Nom(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            texte[i] = s[i];
    }
};
template <Nom n> constexpr const Champ& champ() {
    constexpr std::size_t i = position(std::string_view(n.texte));
    static_assert(i < table.size(), "no field has this name");
    return table[i];
}

// A field by name; nullptr when none.
const Champ* trouver(std::string_view nom);
// The band b of curve p, and the frequency of preset k.
const Champ& bande(int p, int b);
const Champ& frequence(int k);

// One field as its control reads it: its value when the control can show it, and the
// value read in any case (an option's byte, the contrast's tenth, a band's first byte
// signed).
struct Lu {
    std::optional<int> valeur;
    int brut = 0;
};
Lu lire(const Tampon& t, const Champ& c);

struct Valeur {
    const Champ* champ;
    int valeur;
    friend bool operator==(Valeur, Valeur) = default;
};
struct Refus {
    const Champ* champ;
    int brut;
    friend bool operator==(Refus, Refus) = default;
};
struct Lecture {
    // What the load shows, in its order, up to the first refusal.
    std::vector<Valeur> valeurs;
    std::optional<Refus> refus;
    // When the load went through: the bands of the curves it does not show, in the
    // table's order; those that no slider can show are in `refusees`.
    std::vector<Valeur> autres;
    std::vector<Refus> refusees;
};
// The whole image as the window's load reads it, showing curve `courbe` (-1: none).
Lecture lire(const Tampon& t, int courbe = 0);

// Writes an accepted value with its side effects; false, nothing written, for a value that
// the field does not accept.
bool changer(Tampon& t, const Champ& c, int valeur);

// The value as the window writes it; `separateur` is the frequencies' decimal point.
std::string texte(const Champ& c, int valeur, std::string_view separateur = ".");
// The accepted values, in French, as an error names them.
std::string valeurs_acceptees(const Champ& c);
// A text as the window shows it read back; otherwise why not, in French.
Resultat<int, std::string> analyser(const Champ& c, std::string_view texte);
// A change by name and text; what it refused, in French, otherwise.
Resultat<void, std::string> changer(Tampon& t, std::string_view nom, std::string_view texte);

} // namespace ibead::modele
