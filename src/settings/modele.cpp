// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/modele.h"

#include "settings/encodages.h"
#include "settings/frequence.h"

#include <charconv>

namespace ibead::modele {

namespace {

// Where the curves begin in the table.
constexpr std::size_t premiere_bande = position("courbe_normal_62");
static_assert(premiere_bande + champs::nb_courbes * champs::nb_bandes == table.size());

bool accepte(const Champ& c, int v) {
    return v >= c.min && v <= c.max;
}

// A whole decimal number, an optional minus sign and digits only.
std::optional<int> entier(std::string_view s) {
    int v = 0;
    const char* fin = s.data() + s.size();
    const auto [p, e] = std::from_chars(s.data(), fin, v);
    if (s.empty() || e != std::errc() || p != fin)
        return std::nullopt;
    return v;
}

} // namespace

const Champ* trouver(std::string_view nom) {
    const std::size_t i = position(nom);
    return i < table.size() ? &table[i] : nullptr;
}

const Champ& bande(int p, int b) {
    return table[premiere_bande + static_cast<std::size_t>(champs::nb_bandes * p + b)];
}

const Champ& frequence(int k) {
    return table[position("preset_fm_1") + static_cast<std::size_t>(k)];
}

Lu lire(const Tampon& t, const Champ& c) {
    Lu l;
    switch (c.sorte) {
    case Sorte::option:
    case Sorte::preset_choisi:
        l.brut = t[c.place];
        l.valeur = lire_option(t, c.place, c.max + 1);
        break;
    case Sorte::frequence:
        l.brut = static_cast<int>(lire_frequence(t, c.place));
        l.valeur = l.brut;
        break;
    case Sorte::contraste:
        l.brut = lire_contraste_brut(t);
        l.valeur = lire_contraste(t);
        break;
    case Sorte::niveau:
        l.brut = lire_niveau(t, c.place);
        l.valeur = l.brut;
        break;
    case Sorte::bande:
        l.brut = lire_bande_brute(t, c.place);
        l.valeur = lire_bande(t, c.place);
        break;
    }
    return l;
}

Lecture lire(const Tampon& t, int courbe) {
    Lecture r;
    for (const Champ& c : table) {
        if (c.sorte == Sorte::bande && c.numero != courbe)
            continue; // a load reads the curve shown only
        const Lu l = lire(t, c);
        if (!l.valeur) {
            r.refus = Refus{&c, l.brut};
            return r;
        }
        r.valeurs.push_back({&c, *l.valeur});
    }
    for (std::size_t i = premiere_bande; i < table.size(); ++i) {
        const Champ& c = table[i];
        if (c.numero == courbe)
            continue;
        const Lu l = lire(t, c);
        if (l.valeur)
            r.autres.push_back({&c, *l.valeur});
        else
            r.refusees.push_back({&c, l.brut});
    }
    return r;
}

bool changer(Tampon& t, const Champ& c, int v) {
    if (!accepte(c, v))
        return false;
    switch (c.sorte) {
    case Sorte::option:
        ecrire_option(t, c.place, v);
        break;
    case Sorte::preset_choisi:
        // The player tunes to the preset chosen: its frequency is the current one.
        ecrire_option(t, c.place, v);
        copier_freq_courante(t, v);
        break;
    case Sorte::frequence:
        ecrire_frequence(t, c.place, static_cast<std::uint32_t>(v));
        break;
    case Sorte::contraste:
        ecrire_contraste(t, v);
        break;
    case Sorte::niveau:
        ecrire_niveau(t, c.place, v);
        break;
    case Sorte::bande:
        ecrire_bande(t, c.place, v);
        break;
    }
    return true;
}

std::string texte(const Champ& c, int v, std::string_view separateur) {
    switch (c.sorte) {
    case Sorte::option:
        if (accepte(c, v))
            return c.legendes[static_cast<std::size_t>(v)];
        break;
    case Sorte::preset_choisi:
        return std::to_string(v + 1);
    case Sorte::frequence:
        return freq_texte(static_cast<std::uint32_t>(v), separateur);
    default:
        break;
    }
    return std::to_string(v);
}

std::string valeurs_acceptees(const Champ& c) {
    switch (c.sorte) {
    case Sorte::option: {
        std::string l;
        for (const char* legende : c.legendes) {
            if (!l.empty())
                l += ", ";
            l += '"';
            l += legende;
            l += '"';
        }
        return l;
    }
    case Sorte::preset_choisi:
        return "de 1 à " + std::to_string(c.max + 1);
    case Sorte::frequence:
        return "de " + freq_texte(static_cast<std::uint32_t>(c.min), ".") + " à " +
               freq_texte(static_cast<std::uint32_t>(c.max), ".") + " (MHz, une décimale)";
    default:
        return "de " + std::to_string(c.min) + " à " + std::to_string(c.max);
    }
}

Resultat<int, std::string> analyser(const Champ& c, std::string_view s) {
    std::optional<int> v;
    switch (c.sorte) {
    case Sorte::option:
        for (std::size_t k = 0; k < c.legendes.size(); ++k)
            if (s == c.legendes[k])
                v = static_cast<int>(k);
        break;
    case Sorte::preset_choisi:
        if (const auto n = entier(s))
            v = *n - 1;
        break;
    case Sorte::frequence:
        // Read as the preset boxes are.
        if (const auto khz = texte_freq(s))
            v = *khz;
        break;
    default:
        v = entier(s);
        break;
    }
    if (v && accepte(c, *v))
        return *v;
    return std::string("valeur refusée pour ") + std::string(c.nom()) + " : \"" + std::string(s) +
           "\" ; valeurs acceptées : " + valeurs_acceptees(c);
}

Resultat<void, std::string> changer(Tampon& t, std::string_view nom, std::string_view s) {
    const Champ* c = trouver(nom);
    if (c == nullptr)
        return std::string("aucun réglage ne s'appelle \"") + std::string(nom) + "\"";
    const auto v = analyser(*c, s);
    if (!v)
        return v.echec();
    changer(t, *c, *v);
    return {};
}

} // namespace ibead::modele
