// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The load's order: for each place where it stops, the steps that ran.

#include "baladeur/chargement.h"
#include "settings/modele.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ibead {
namespace {

// Writes down each step by name.
class Journal final : public EtapesChargement {
public:
    explicit Journal(int courbe) : courbe_(courbe) {}
    std::vector<std::string> etapes;

    void courbes_defaut() override { etapes.emplace_back("courbes_defaut"); }
    int courbe() override { return courbe_; }
    void montrer(const modele::Valeur& v) override { etapes.emplace_back(v.champ->nom()); }
    void fin() override { etapes.emplace_back("fin"); }

private:
    int courbe_;
};

// Every field readable, each at its smallest value.
Tampon lisible() {
    Tampon t{};
    for (const modele::Champ& c : modele::table)
        modele::changer(t, c, c.min);
    return t;
}

bool refusable(const modele::Champ& c) {
    return c.sorte == modele::Sorte::option || c.sorte == modele::Sorte::preset_choisi ||
           c.sorte == modele::Sorte::contraste || c.sorte == modele::Sorte::bande;
}

// The fields a load shows before `c` (all of them when nullptr), the defaults first.
std::vector<std::string> avant(const modele::Champ* c, int courbe) {
    std::vector<std::string> l = {"courbes_defaut"};
    for (const modele::Champ& d : modele::table) {
        if (&d == c)
            break;
        if (d.sorte != modele::Sorte::bande || d.numero == courbe)
            l.emplace_back(d.nom());
    }
    return l;
}

// Wherever the load stops: the defaults first (« Valeurs par défaut » needs them even after
// a load that stopped at its first field), then every field before it in the table's order
// with the bands of the curve shown only, and no end.
TEST(Chargement, EtapesJusquAuPremierRefus) {
    for (const int courbe : {0, 3, -1}) {
        for (const modele::Champ& c : modele::table) {
            if (!refusable(c) || (c.sorte == modele::Sorte::bande && c.numero != courbe))
                continue;
            SCOPED_TRACE(std::string(c.nom()) + " " + std::to_string(courbe));
            Tampon t = lisible();
            t[c.place] = 200;
            Journal j(courbe);
            EXPECT_FALSE(charger(t, j));
            EXPECT_EQ(j.etapes, avant(&c, courbe));
        }
        // Nothing refused, or only a band of a curve not shown: every field, then the end.
        for (const bool autre_courbe : {false, true}) {
            Tampon t = lisible();
            if (autre_courbe)
                t[modele::bande(courbe == 3 ? 4 : 3, 1).place] = 200;
            Journal j(courbe);
            EXPECT_TRUE(charger(t, j));
            std::vector<std::string> attendu = avant(nullptr, courbe);
            attendu.emplace_back("fin");
            EXPECT_EQ(j.etapes, attendu);
        }
    }
}

} // namespace
} // namespace ibead
