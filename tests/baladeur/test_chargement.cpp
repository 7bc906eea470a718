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

// The steps in order: the defaults first (« Valeurs par défaut » needs them even after a
// load that stopped at its first field), the fields in the table's order with the bands of
// the curve shown only, the end only when nothing was refused.
TEST(Chargement, EtapesJusquAuPremierRefus) {
    struct Cas {
        const char* refuse; // nullptr: nothing refused
        int courbe;
        std::vector<std::string> premieres; // the first steps
        std::size_t nombre;                 // of steps in all
        std::string derniere;
    };
    const Cas cas[] = {
        {"egaliseur_actif", 0, {"courbes_defaut"}, 1, "courbes_defaut"},
        {"preset_fm_actif",
         0,
         {"courbes_defaut", "egaliseur_actif", "preset_fm_1"},
         17,
         "preset_fm_15"},
        {"repetition", 0, {"courbes_defaut", "egaliseur_actif"}, 18, "preset_fm_actif"},
        {"mode_usb", 0, {"courbes_defaut"}, 23, "retroeclairage"},
        {"ecouteurs", 0, {"courbes_defaut"}, 24, "mode_usb"},
        {"focus", 0, {"courbes_defaut"}, 25, "ecouteurs"},
        {"touche_ab", 0, {"courbes_defaut"}, 26, "focus"},
        {"contraste", 0, {"courbes_defaut"}, 27, "touche_ab"},
        {"courbe_normal_62", 0, {"courbes_defaut"}, 30, "son_3d"},
        {"courbe_rock_4k", 3, {"courbes_defaut"}, 33, "courbe_rock_1k"},
        {"courbe_rock_4k", 0, {"courbes_defaut"}, 36, "fin"},
        {nullptr, -1, {"courbes_defaut"}, 31, "fin"},
        {nullptr, 10, {"courbes_defaut"}, 36, "fin"},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(std::string(k.refuse ? k.refuse : "-") + " " + std::to_string(k.courbe));
        Tampon t = lisible();
        if (k.refuse)
            t[modele::trouver(k.refuse)->place] = 200;
        Journal j(k.courbe);
        EXPECT_EQ(charger(t, j), k.derniere == "fin");
        ASSERT_EQ(j.etapes.size(), k.nombre);
        for (std::size_t i = 0; i < k.premieres.size(); ++i)
            EXPECT_EQ(j.etapes[i], k.premieres[i]);
        EXPECT_EQ(j.etapes.back(), k.derniere);
        // The fields that ran are the table's, in its order.
        std::size_t i = 1;
        for (const modele::Champ& c : modele::table) {
            if (i >= j.etapes.size() || j.etapes[i] == "fin")
                break;
            if (c.sorte == modele::Sorte::bande && c.numero != k.courbe)
                continue;
            EXPECT_EQ(j.etapes[i++], c.nom());
        }
    }
}

} // namespace
} // namespace ibead
