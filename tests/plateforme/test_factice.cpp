// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The fake platform: made-up drives over real folders and files.

#include "outils/factice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace ibead {
namespace {

namespace fs = std::filesystem;

class Factice : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device hasard;
        base_ = fs::temp_directory_path() / ("ibead-factice-" + std::to_string(hasard()));
        fs::create_directories(base_ / "a" / "sous");
        fs::create_directories(base_ / "b");
        std::ofstream(base_ / "a" / "SETTINGS.DAT", std::ios::binary) << std::string(600, 'x');
        p_.disques = {{racine("b"), std::nullopt, false},
                      {racine("a"), racine("a") + "sous/", true}};
    }
    void TearDown() override { fs::remove_all(base_); }

    std::string racine(const std::string& nom) const { return (base_ / nom).string() + "/"; }

    fs::path base_;
    PlateformeFactice p_;
};

TEST_F(Factice, LecteursEtLeursDossiersCourants) {
    EXPECT_EQ(p_.lecteurs(), (std::vector<std::string>{racine("b"), racine("a")}));

    const auto pas_pret = p_.dossier_courant(racine("b"));
    ASSERT_FALSE(pas_pret.ok());
    EXPECT_EQ(pas_pret.echec().etape, Etape::dossier);
    EXPECT_EQ(pas_pret.echec().code, std::errc::no_such_device_or_address);

    const auto a = p_.dossier_courant(racine("a"));
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(*a, racine("a") + "sous"); // not a root: no separator at the end
    p_.disques[1].courant.reset();
    EXPECT_EQ(p_.dossier_courant(racine("a")).valeur(), racine("a"));

    EXPECT_FALSE(p_.dossier_courant(racine("c")).ok());

    EXPECT_TRUE(p_.est_racine(racine("a")));
    EXPECT_FALSE(p_.est_racine(racine("a") + "sous/"));
    EXPECT_FALSE(p_.est_racine(base_.string() + "/"));
}

TEST_F(Factice, ListageTaillesEtAttributsSurDeVraisFichiers) {
    const auto noms = p_.lister(racine("a"), "settings.dat");
    ASSERT_TRUE(noms.ok());
    EXPECT_EQ(*noms, std::vector<std::string>{"SETTINGS.DAT"});
    EXPECT_EQ(p_.taille(racine("a") + "SETTINGS.DAT").valeur(), 600u);
    EXPECT_EQ(p_.taille(racine("b") + "settings.dat").echec().code,
              std::errc::no_such_file_or_directory);

    const std::string chemin = racine("a") + "SETTINGS.DAT";
    EXPECT_EQ(p_.lire_attributs(chemin).valeur(), Attributs{});
    ASSERT_TRUE(p_.fixer_attributs(chemin, {true, true, true}).ok());
    EXPECT_EQ(p_.lire_attributs(chemin).valeur(), (Attributs{true, true, true}));

    const auto absent = p_.fixer_attributs(racine("b") + "settings.dat", {true, true, true});
    ASSERT_FALSE(absent.ok());
    EXPECT_EQ(absent.echec().etape, Etape::attributs);
    EXPECT_EQ(absent.echec().code, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(p_.lire_attributs(racine("b") + "settings.dat").ok());
    EXPECT_EQ(p_.attributs.count(racine("b") + "settings.dat"), 0u);
}

TEST_F(Factice, LaPannePasseDAbordEtSonEchecEstLeResultat) {
    std::vector<std::string> appels;
    const Echec es{Etape::lecture, std::make_error_code(std::errc::io_error)};
    p_.panne = [&](const std::string& operation,
                   const std::string& chemin) -> std::optional<Echec> {
        appels.push_back(operation + " " + chemin);
        return es;
    };
    const std::string chemin = racine("a") + "SETTINGS.DAT";
    EXPECT_TRUE(p_.lecteurs().empty());
    EXPECT_EQ(p_.dossier_courant(racine("a")).echec().code, es.code);
    EXPECT_EQ(p_.lister(racine("a"), "settings.dat").echec().code, es.code);
    EXPECT_EQ(p_.taille(chemin).echec().code, es.code);
    EXPECT_EQ(p_.fixer_attributs(chemin, {true, true, true}).echec().code, es.code);
    EXPECT_EQ(p_.lire_attributs(chemin).echec().code, es.code);
    EXPECT_TRUE(p_.attributs.empty());
    EXPECT_EQ(appels,
              (std::vector<std::string>{"lecteurs ", "dossier_courant " + racine("a"),
                                        "lister " + racine("a"), "taille " + chemin,
                                        "fixer_attributs " + chemin, "lire_attributs " + chemin}));

    // A hook that lets a call through changes nothing.
    p_.panne = [](const std::string&, const std::string&) { return std::optional<Echec>{}; };
    EXPECT_EQ(p_.lecteurs().size(), 2u);
    EXPECT_TRUE(p_.taille(chemin).ok());
}

} // namespace
} // namespace ibead
