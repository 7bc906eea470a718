// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The steps on the player's file, on the fake platform over real files: what each step
// leaves on disk and which step a failure names.

#include "baladeur/baladeur.h"
#include "outils/factice.h"
#include "outils/fichiers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace ibead {
namespace {

namespace fs = std::filesystem;
using essai::contenu;
using essai::octets;
using essai::poser;

const Attributs ouvert{true, true, false};
const Attributs protege{true, true, true};

// A player on drive d0 holding 600 bytes 'a', a program folder, and a fake platform
// whose calls fail as the test says: operation name -> the calls (1 for the first) that fail.
// The platform's paths are written with its own separator, '/', on every system.
class Protocole : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device hasard;
        base_ = fs::temp_directory_path() / ("ibead-baladeur-" + std::to_string(hasard()));
        fs::create_directories(base_ / "d0");
        fs::create_directories(base_ / "programme");
        poser(baladeur(), std::string(600, 'a'));
        p_.disques = {{(base_ / "d0").string() + "/", std::nullopt, true}};
        p_.programme = (base_ / "programme").string() + "/";
        p_.panne = [this](const std::string& operation,
                          const std::string&) -> std::optional<Echec> {
            journal_.push_back(operation);
            const int n = ++appels_[operation];
            for (const int k : pannes_[operation]) {
                if (k == n || k == 0) {
                    return echec_errno(Etape::ouverture, EIO);
                }
            }
            return std::nullopt;
        };
    }
    void TearDown() override { fs::remove_all(base_); }

    fs::path baladeur() const { return base_ / "d0" / "settings.dat"; }
    fs::path programme() const { return base_ / "programme"; }

    // The player found and loaded, and the image filled with 'b' to tell it from the files.
    Baladeur trouve() {
        Baladeur b(p_);
        EXPECT_TRUE(b.trouver().ok());
        EXPECT_TRUE(b.charger_image().ok());
        b.image().fill('b');
        appels_.clear();
        journal_.clear();
        return b;
    }

    fs::path base_;
    PlateformeFactice p_;
    // 0 makes every call of that operation fail.
    std::map<std::string, std::vector<int>> pannes_;
    std::map<std::string, int> appels_;
    std::vector<std::string> journal_;
};

TEST_F(Protocole, TrouveLeBaladeurEtLeMesure) {
    Baladeur b(p_);
    const auto racine = b.trouver();
    ASSERT_TRUE(racine.ok());
    EXPECT_EQ(racine.valeur(), p_.disques[0].racine);
    EXPECT_EQ(b.chemin_du_baladeur(), p_.disques[0].racine + "settings.dat");
    EXPECT_EQ(b.chemin_a_charger(), p_.disques[0].racine + "settings.dat");
    EXPECT_EQ(b.mesurer().valeur(), 600u);
    EXPECT_EQ(b.dossier_programme(), p_.programme);

    fs::remove(baladeur());
    const auto t = b.mesurer();
    ASSERT_FALSE(t.ok());
    EXPECT_EQ(t.echec().pas, Pas::mesure);
    EXPECT_EQ(t.echec().chemin, p_.disques[0].racine + "settings.dat");
    EXPECT_EQ(t.echec().echec.code, std::errc::no_such_file_or_directory);

    Baladeur perdu(p_);
    const auto aucun = perdu.trouver();
    ASSERT_FALSE(aucun.ok());
    EXPECT_EQ(aucun.echec().pas, Pas::recherche);
    EXPECT_TRUE(perdu.chemin_du_baladeur().empty());
}

// Read-only comes off before the bytes and goes back on after them, whichever step fails;
// a failure names its step and keeps the system's code.
TEST_F(Protocole, SuiteDesAttributsDeLEcritureAChaqueEtapeEnEchec) {
    struct Cas {
        const char* nom;
        std::map<std::string, std::vector<int>> pannes;
        std::optional<Pas> pas;          // nothing: written
        std::vector<Attributs> demandes; // every fixer_attributs asked, in order
        bool ecrit;                      // the player holds the image
    };
    const Cas cas[] = {
        {"none", {}, std::nullopt, {ouvert, protege}, true},
        {"size", {{"taille", {1}}}, Pas::mesure, {}, false},
        {"read-only off", {{"fixer_attributs", {1}}}, Pas::deprotection, {ouvert, protege}, false},
        {"every attribute",
         {{"fixer_attributs", {0}}},
         Pas::deprotection,
         {ouvert, protege},
         false},
        {"open", {{"ouverture", {1}}}, Pas::ecriture, {ouvert, protege}, false},
        {"write", {{"ecriture", {1}}}, Pas::ecriture, {ouvert, protege}, false},
        {"flush", {{"vidage", {1}}}, Pas::ecriture, {ouvert, protege}, true},
        {"close", {{"fermeture", {1}}}, Pas::ecriture, {ouvert, protege}, true},
        {"protection back",
         {{"fixer_attributs", {2}}},
         Pas::protection,
         {ouvert, protege, protege},
         true},
        {"protection never back",
         {{"fixer_attributs", {2, 3}}},
         Pas::protection,
         {ouvert, protege, protege},
         true},
        // Gone after the failure: nothing to protect, nothing created.
        {"size after the write",
         {{"ecriture", {1}}, {"taille", {2}}},
         Pas::ecriture,
         {ouvert},
         false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        poser(baladeur(), std::string(600, 'a'));
        Baladeur b = trouve();
        p_.attributs_demandes.clear();
        pannes_ = c.pannes;

        const auto r = b.ecrire();

        EXPECT_EQ(r.ok(), !c.pas.has_value());
        if (c.pas) {
            EXPECT_EQ(r.echec().pas, *c.pas);
            EXPECT_EQ(r.echec().chemin, p_.disques[0].racine + "settings.dat");
            EXPECT_EQ(r.echec().echec.code, std::errc::io_error);
        }
        std::vector<Attributs> demandes;
        for (const auto& [chemin, a] : p_.attributs_demandes) {
            EXPECT_EQ(chemin, p_.disques[0].racine + "settings.dat");
            demandes.push_back(a);
        }
        EXPECT_EQ(demandes, c.demandes);
        EXPECT_EQ(contenu(baladeur()) == octets(b.image()), c.ecrit);
        EXPECT_EQ(b.chemin_a_charger(), p_.disques[0].racine + "settings.dat");
    }
}

TEST_F(Protocole, LEcritureNeCreeJamaisLeFichierDuBaladeur) {
    Baladeur b = trouve();
    fs::remove(baladeur());
    const auto r = b.ecrire();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.echec().pas, Pas::mesure);
    EXPECT_EQ(r.echec().echec.code, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(fs::exists(baladeur()));
    EXPECT_TRUE(p_.attributs_demandes.empty());
}

// A failed backup removes the copy its own open created, and only that one.
TEST_F(Protocole, UneSauvegardeRateeNeRetireQueCeQuElleACree) {
    struct Cas {
        const char* nom;
        bool avant; // a backup was there
        const char* etape;
        bool reste; // a backup is there after
    };
    const Cas cas[] = {
        {"new, open fails", false, "ouverture", false},
        {"new, write fails", false, "ecriture", false},
        {"new, flush fails", false, "vidage", false},
        {"new, close fails", false, "fermeture", false},
        {"old, write fails", true, "ecriture", true},
        {"old, close fails", true, "fermeture", true},
    };
    const fs::path copie = programme() / "settings.dat";
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        fs::remove(copie);
        if (c.avant) {
            poser(copie, std::string(600, 'c'));
        }
        Baladeur b = trouve();
        pannes_ = {{c.etape, {1}}};

        const auto r = b.sauvegarder();

        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.echec().pas, Pas::sauvegarde);
        EXPECT_EQ(r.echec().chemin, p_.programme + "settings.dat");
        EXPECT_EQ(r.echec().echec.code, std::errc::io_error);
        EXPECT_EQ(fs::exists(copie), c.reste);
        EXPECT_EQ(b.sauvegarde_presente(), c.reste);
        const bool supprime =
            std::find(journal_.begin(), journal_.end(), "suppression") != journal_.end();
        EXPECT_EQ(supprime, !c.avant && std::string(c.etape) != "ouverture");
        if (c.reste && std::string(c.etape) == "ecriture") {
            EXPECT_EQ(contenu(copie), std::string(600, 'c')); // the open truncates nothing
        }
    }

    fs::remove(copie);
    Baladeur b = trouve();
    pannes_.clear();
    ASSERT_TRUE(b.sauvegarder().ok());
    EXPECT_EQ(contenu(copie), octets(b.image()));
    EXPECT_TRUE(b.sauvegarde_presente());
}

// The backup keeps the name it has when one file of another case is there; the write goes
// to that file, and no second spelling appears. Two spellings leave the exact name.
TEST_F(Protocole, NomDeLaSauvegardeDansUneAutreCasse) {
    struct Cas {
        const char* nom;
        std::vector<std::string> fichiers;
        const char* chemin;
        bool presente;
        std::size_t apres; // files beside the program after the backup
    };
    const Cas cas[] = {
        {"none", {}, "settings.dat", false, 1},
        {"exact", {"settings.dat"}, "settings.dat", true, 1},
        {"upper case", {"SETTINGS.DAT"}, "SETTINGS.DAT", true, 1},
        {"mixed case", {"Settings.Dat"}, "Settings.Dat", true, 1},
#ifndef _WIN32
        {"two, one exact", {"SETTINGS.DAT", "settings.dat"}, "settings.dat", false, 2},
        {"two, none exact", {"SETTINGS.DAT", "Settings.Dat"}, "settings.dat", false, 3},
#endif
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        fs::remove_all(programme());
        fs::create_directories(programme());
        for (const auto& f : c.fichiers) {
            poser(programme() / f, std::string(600, 'c'));
        }
        Baladeur b = trouve();

        EXPECT_EQ(b.chemin_sauvegarde(), p_.programme + c.chemin);
        EXPECT_EQ(b.sauvegarde_presente(), c.presente);
        ASSERT_TRUE(b.sauvegarder().ok());
        EXPECT_EQ(contenu(programme() / c.chemin), octets(b.image()));
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(programme())) {
            ++n;
        }
        EXPECT_EQ(n, c.apres);
    }
}

// The backup becomes the path to load; the player stays the player, and a write goes back
// to it.
TEST_F(Protocole, Restauration) {
    poser(programme() / "SETTINGS.DAT", std::string(600, 'c'));
    Baladeur b = trouve();

    const auto lus = b.restaurer();
    ASSERT_TRUE(lus.ok());
    EXPECT_EQ(lus.valeur(), 600u);
    EXPECT_EQ(octets(b.image()), std::string(600, 'c'));
    EXPECT_EQ(b.chemin_a_charger(), p_.programme + "SETTINGS.DAT");
    EXPECT_EQ(b.chemin_du_baladeur(), p_.disques[0].racine + "settings.dat");

    // Loading again reads the backup, as long as nothing else was chosen.
    poser(programme() / "SETTINGS.DAT", std::string(600, 'd'));
    ASSERT_TRUE(b.charger_image().ok());
    EXPECT_EQ(octets(b.image()), std::string(600, 'd'));

    ASSERT_TRUE(b.ecrire().ok());
    EXPECT_EQ(b.chemin_a_charger(), p_.disques[0].racine + "settings.dat");
    EXPECT_EQ(contenu(baladeur()), std::string(600, 'd'));
    EXPECT_EQ(contenu(programme() / "SETTINGS.DAT"), std::string(600, 'd'));

    pannes_ = {{"lecture", {0}}};
    const auto rate = b.restaurer();
    ASSERT_FALSE(rate.ok());
    EXPECT_EQ(rate.echec().pas, Pas::lecture);
    EXPECT_EQ(rate.echec().chemin, p_.programme + "SETTINGS.DAT");

    fs::remove(programme() / "SETTINGS.DAT");
    pannes_.clear();
    const auto absente = b.restaurer();
    ASSERT_FALSE(absente.ok());
    EXPECT_EQ(absente.echec().pas, Pas::lecture);
    EXPECT_EQ(absente.echec().chemin, p_.programme + "settings.dat");
}

// "Sauvegarde " needs an image that some file filled: zeros that no load wrote into are no
// one's settings, and must not replace a good backup. A load that read the bytes and then
// failed elsewhere still leaves them to save.
TEST_F(Protocole, RienDeLuRienASauvegarder) {
    struct Cas {
        const char* nom;
        std::map<std::string, std::vector<int>> pannes; // of the loads, before the backup
        std::string fichier;                            // the player's bytes
        bool restaurer_ensuite;                         // then "Lire sauvegarde", which works
        bool sauve;
    };
    const Cas cas[] = {
        {"load refused at the open", {{"ouverture", {0}}}, std::string(600, 'a'), false, false},
        {"load failed at the read", {{"lecture", {0}}}, std::string(600, 'a'), false, false},
        {"empty file", {}, "", false, false},
        {"600 bytes read", {}, std::string(600, 'a'), false, true},
        {"one byte read", {}, "a", false, true},
        {"nothing read, then the backup loaded",
         {{"ouverture", {1}}},
         std::string(600, 'a'),
         true,
         true},
    };
    const fs::path copie = programme() / "settings.dat";
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        poser(copie, std::string(600, 'c'));
        poser(baladeur(), c.fichier);
        Baladeur b(p_);
        ASSERT_TRUE(b.trouver().ok());
        pannes_ = c.pannes;
        appels_.clear();
        (void)b.charger_image();
        if (c.restaurer_ensuite) {
            ASSERT_TRUE(b.restaurer().ok());
        }
        b.image()[0] = 'e'; // an edit made on a page
        journal_.clear();

        const auto r = b.sauvegarder();
        EXPECT_EQ(r.ok(), c.sauve);
        if (c.sauve) {
            EXPECT_EQ(contenu(copie), octets(b.image()));
            continue;
        }
        EXPECT_EQ(r.echec().pas, Pas::sauvegarde);
        EXPECT_EQ(r.echec().chemin, p_.programme + "settings.dat");
        EXPECT_EQ(r.echec().echec.code, Erreur::rien_de_lu);
        EXPECT_EQ(contenu(copie), std::string(600, 'c'));
        EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "ouverture"), 0);
    }
}

// A player pulled out leaves its mount folder, and a file there is not the player's: the
// write stops before any step, and the path to load stays what it was.
TEST_F(Protocole, UnBaladeurDebrancheNEstPasEcritDansSonDossier) {
    poser(programme() / "settings.dat", std::string(600, 'c'));
    Baladeur b = trouve();
    ASSERT_TRUE(b.restaurer().ok());
    b.image().fill('b');
    const auto lecteurs = p_.disques;
    p_.disques.clear(); // the folder stays, with a settings.dat of its own
    journal_.clear();

    const auto r = b.ecrire();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.echec().pas, Pas::connexion);
    EXPECT_EQ(r.echec().chemin, lecteurs[0].racine + "settings.dat");
    EXPECT_EQ(r.echec().echec.code, Erreur::plus_connecte);
    EXPECT_TRUE(journal_.empty());
    EXPECT_TRUE(p_.attributs_demandes.empty());
    EXPECT_EQ(contenu(baladeur()), std::string(600, 'a'));
    EXPECT_EQ(b.chemin_a_charger(), p_.programme + "settings.dat");

    // Plugged in again at the same place: written.
    p_.disques = lecteurs;
    ASSERT_TRUE(b.ecrire().ok());
    EXPECT_EQ(contenu(baladeur()), std::string(600, 'b'));
}

#ifndef _WIN32
// On the player a link is not the player's file, whatever it leads to; beside the program
// it is the user's own choice and is followed, for the backup and its load alike.
TEST_F(Protocole, UnLienEstRefuseSurLeBaladeurSuiviPourLaSauvegarde) {
    const fs::path ailleurs = base_ / "ailleurs.dat";
    poser(ailleurs, std::string(600, 'z'));
    Baladeur b = trouve();
    fs::remove(baladeur());
    fs::create_symlink(ailleurs, baladeur());
    EXPECT_EQ(b.mesurer().echec().echec.code, Erreur::lien);
    EXPECT_EQ(b.charger_image().echec().echec.code, Erreur::lien);
    const auto ecrit = b.ecrire();
    EXPECT_EQ(ecrit.echec().pas, Pas::mesure);
    EXPECT_EQ(ecrit.echec().echec.code, Erreur::lien);
    EXPECT_TRUE(p_.attributs_demandes.empty());
    EXPECT_EQ(contenu(ailleurs), std::string(600, 'z'));
    // The scan itself does not take a link at a root for the player.
    Baladeur autre(p_);
    EXPECT_FALSE(autre.trouver().ok());

    fs::create_symlink(ailleurs, programme() / "settings.dat");
    EXPECT_TRUE(b.sauvegarde_presente());
    ASSERT_TRUE(b.restaurer().ok());
    EXPECT_EQ(octets(b.image()), std::string(600, 'z'));
    b.image().fill('y');
    ASSERT_TRUE(b.sauvegarder().ok());
    EXPECT_EQ(contenu(ailleurs), std::string(600, 'y'));
    EXPECT_TRUE(fs::is_symlink(programme() / "settings.dat"));
}
#endif

} // namespace
} // namespace ibead
