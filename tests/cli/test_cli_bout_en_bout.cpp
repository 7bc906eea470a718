// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The real reglages-ibead-cli, started as a script starts it, on real files: its exit
// status, its two streams, the bytes and attributes it leaves. On Windows (under Wine) its
// arguments go through a UTF-16 command line.

#include "cli/commandes.h"
#include "outils/fichiers.h"
#include "outils/processus.h"
#include "plateforme/plateforme.h"
#include "settings/modele.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace ibead {
namespace {

namespace fs = std::filesystem;
using essai::contenu;
using essai::Issue;
using essai::lancer_programme;
using essai::octets;
using essai::poser;
using essai::SortieStandard;

// The platform's paths are UTF-8; a path made of UTF-8 text on every system.
std::string texte(const fs::path& p) {
    // Copying through iterators builds a std::string whether u8string() gives std::string, as in
    // C++17, or std::u8string, as in C++20.
    const auto u8 = p.u8string();
    return {u8.begin(), u8.end()};
}

// The bytes a test starts from. Every byte first gets k * 11 + 5 cut to eight bits (k = 23 gives
// 258, kept as 2), so a byte moved or lost shows in a comparison. The fields are then set through
// the model: 95200 for a frequency, shown as 95.2, and one above the minimum for the others, hence
// the contrast of 1 and the Jazz that the tests expect.
Tampon image() {
    Tampon t{};
    for (std::size_t k = 0; k < t.size(); ++k) {
        t[k] = static_cast<std::uint8_t>(k * 11 + 5);
    }
    for (const modele::Champ& c : modele::champs()) {
        EXPECT_TRUE(modele::changer(t, c, c.sorte == modele::Sorte::frequence ? 95200 : c.min + 1));
    }
    // Chosen again once the frequencies are set: the loop may change a frequency after the preset,
    // which would leave the copy made with the preset out of date.
    modele::changer(t, modele::champ<"preset_fm_actif">(), 1);
    return t;
}

// Each test gets its own folder with a fresh settings.dat in it. The program runs as a separate
// process and is judged from outside, by its Issue, the file's bytes and the attributes that
// systeme_ reads.
class BoutEnBout : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device hasard;
        // A blank and an accent: the path must reach the program as it is.
        base_ = fs::temp_directory_path() / fs::u8path("ibead-cli é " + std::to_string(hasard()));
        fs::create_directories(base_);
        poser(baladeur(), octets(image()));
    }
    void TearDown() override {
        // Lifted before the folder goes, since Windows does not delete a read-only file and a
        // successful write leaves it so. A failure here is ignored, and remove_all takes an
        // error_code so that it does not throw during the clean-up.
        std::error_code ignore;
        (void)systeme_->fixer_attributs(texte(baladeur()), Attributs{});
        fs::remove_all(base_, ignore);
    }

    fs::path baladeur() const { return base_ / "settings.dat"; }

    Issue cli(std::vector<std::string> arguments,
              SortieStandard sortie = SortieStandard::gardee) const {
        // The option goes before the command: {"montrer"} becomes --fichier, the path, montrer.
        // The vector is taken by value, so the caller's own list is not changed.
        arguments.insert(arguments.begin(), {"--fichier", texte(baladeur())});
        return lancer_programme(IBEAD_CLI, arguments, sortie);
    }
    Attributs attributs() const {
        const auto a = systeme_->lire_attributs(texte(baladeur()));
        EXPECT_TRUE(a.ok());
        // EXPECT does not end the test, so a failed read still needs a value to return; the
        // failure is already recorded.
        return a.ok() ? *a : Attributs{};
    }

    fs::path base_;
    std::unique_ptr<Plateforme> systeme_ = plateforme_systeme();
};

TEST_F(BoutEnBout, LaVersionEtLAide) {
    const Issue v = lancer_programme(IBEAD_CLI, {"--version"});
    EXPECT_EQ(v.code, 0);
    EXPECT_EQ(v.sortie, cli::texte_version());
    const Issue u = lancer_programme(IBEAD_CLI, {"rien"});
    EXPECT_EQ(u.code, static_cast<int>(cli::Statut::usage));
    EXPECT_EQ(u.sortie, "");
    EXPECT_NE(u.erreurs.find("commande inconnue : rien"), std::string::npos) << u.erreurs;
}

// One chain of commands: each step works on the file that the previous one left, so their order
// matters.
TEST_F(BoutEnBout, MontrerChangerExporterImporter) {
    const Issue m = cli({"montrer"});
    EXPECT_EQ(m.code, 0) << m.erreurs;
    // Found at position 0, so these are the first two lines of the output, in the order of the
    // table.
    EXPECT_EQ(m.sortie.find("egaliseur_actif = Jazz\npreset_fm_1 = 95.2\n"), 0u) << m.sortie;
    EXPECT_EQ(static_cast<std::size_t>(std::count(m.sortie.begin(), m.sortie.end(), '\n')),
              modele::champs().size());

    const Issue c = cli({"changer", "contraste=9", "egaliseur_actif=Extrême basse"});
    EXPECT_EQ(c.code, 0) << c.erreurs;
    EXPECT_EQ(c.sortie, "contraste : 1 -> 9\negaliseur_actif : Jazz -> Extrême basse\n");
    // Contrast is stored times ten, 9 as the byte 90. The whole file is compared, so a change to a
    // byte of another field would fail too.
    Tampon attendu = image();
    attendu[champs::contraste] = 90;
    attendu[champs::egal_actif] = 5;
    EXPECT_EQ(contenu(baladeur()), octets(attendu));
    EXPECT_TRUE(attributs().lecture_seule);

    const fs::path profil = base_ / "profil é.txt";
    const Issue e = cli({"exporter", texte(profil)});
    EXPECT_EQ(e.code, 0) << e.erreurs;
    std::string p = contenu(profil);
    EXPECT_NE(p.find("\ncontraste = 9\n"), std::string::npos);
    // The 15 characters replaced are the whole line with both its newlines; the rest of the
    // exported profile stays as written.
    p.replace(p.find("\ncontraste = 9\n"), 15, "\ncontraste = 4\n");
    poser(profil, p);
    const Issue i = cli({"importer", texte(profil)});
    EXPECT_EQ(i.code, 0) << i.erreurs;
    // The profile names the other fields too, but with the values they already have, so a single
    // change is announced.
    EXPECT_EQ(i.sortie, "contraste : 9 -> 4\n");
    attendu[champs::contraste] = 40;
    EXPECT_EQ(contenu(baladeur()), octets(attendu));
}

// A refusal leaves the player's bytes and attributes as they were.
TEST_F(BoutEnBout, UnRefusLaisseLeFichierEtSesAttributs) {
    Tampon illisible = image();
    illisible[champs::mode_usb] = 2;
    const fs::path profil = base_ / "profil.txt";
    // The first line is good and the second is not: the contrast of 4 must not be applied on its
    // own.
    poser(profil, "contraste = 4\nson_3d = onze\n");
    struct Cas {
        std::string fichier;
        std::vector<std::string> arguments;
        cli::Statut statut;
    };
    // In order: a value above the maximum of 10, a profile with one bad line, a profile that does
    // not exist, a player's file holding a refused USB mode, and a file cut to 512 bytes.
    for (const Cas& k : {
             Cas{octets(image()), {"changer", "contraste=11"}, cli::Statut::valeur_refusee},
             Cas{octets(image()), {"importer", texte(profil)}, cli::Statut::valeur_refusee},
             Cas{octets(image()),
                 {"importer", texte(base_ / "absent")},
                 cli::Statut::profil_illisible},
             Cas{octets(illisible), {"changer", "contraste=4"}, cli::Statut::fichier_refuse},
             Cas{octets(image()).substr(0, 512),
                 {"changer", "contraste=4"},
                 cli::Statut::fichier_refuse},
         }) {
        (void)systeme_->fixer_attributs(texte(baladeur()), Attributs{});
        // The previous case left the file read-only, which could stop this write; the attributes
        // were cleared first for that reason.
        poser(baladeur(), k.fichier);
        // ASSERT, because without the protection in place the comparison at the end would prove
        // nothing.
        ASSERT_TRUE(systeme_->fixer_attributs(texte(baladeur()), Attributs{true, true, true}));
        // Read back instead of assumed to be the three asked for, so that the comparison rests on
        // what this system really keeps.
        const Attributs avant = attributs();
        const Issue i = cli(k.arguments);
        EXPECT_EQ(i.code, static_cast<int>(k.statut)) << k.arguments[0] << "\n" << i.erreurs;
        EXPECT_EQ(contenu(baladeur()), k.fichier) << k.arguments[0];
        EXPECT_EQ(attributs(), avant) << k.arguments[0];
    }
}

// The backup beside the program: the program copied into a folder of the test's.
TEST_F(BoutEnBout, SauvegarderEtRestaurerACoteDuProgramme) {
    // The backup goes into the program's own folder. Running a copy keeps it out of the build
    // folder, and TearDown removes it with the rest.
    const fs::path dossier = base_ / "programme";
    fs::create_directories(dossier);
    const fs::path programme = dossier / fs::path(IBEAD_CLI).filename();
    fs::copy_file(IBEAD_CLI, programme);
    // cli() always starts IBEAD_CLI, so the copy needs a launcher of its own.
    const auto lancer = [&](const char* commande) {
        return lancer_programme(texte(programme), {"--fichier", texte(baladeur()), commande});
    };
    const Issue s = lancer("sauvegarder");
    EXPECT_EQ(s.code, 0) << s.erreurs;
    EXPECT_EQ(contenu(dossier / "settings.dat"), octets(image()));

    // The right length with other contents: what is found after the restore can come from the
    // backup alone.
    poser(baladeur(), std::string(600, '\0'));
    const Issue r = lancer("restaurer");
    EXPECT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(contenu(baladeur()), octets(image()));
    EXPECT_TRUE(attributs().lecture_seule);
}

#ifndef _WIN32
// A reader gone away or a full disk is a status, not a death by SIGPIPE.
TEST_F(BoutEnBout, UneSortieQuiNePeutEtreEcriteDonneSonStatut) {
    // Both outputs fail when written, one as a pipe without a reader, the other for want of space,
    // and must end in the same status.
    for (const SortieStandard s : {SortieStandard::tube_ferme, SortieStandard::disque_plein}) {
        const Issue i = cli({"montrer"}, s);
        EXPECT_EQ(i.code, static_cast<int>(cli::Statut::sortie));
        EXPECT_NE(i.erreurs.find("la sortie standard n'a pas pu être écrite"), std::string::npos)
            << i.erreurs;
    }
}
#endif

} // namespace
} // namespace ibead
