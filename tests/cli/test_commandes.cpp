// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The commands of the command line on the fake platform over real files: the exit status,
// what goes to each stream, the bytes left in the player's file and its backup, and the
// attributes asked for.

#include "cli/commandes.h"
#include "cli/profil.h"
#include "outils/factice.h"
#include "outils/fichiers.h"
#include "settings/modele.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// The attributes asked for before a write, with read-only lifted, then below those asked for after
// it, with read-only set again. Tests compare them with attributs_demandes in that order.
const Attributs ouvert{true, true, false};
const Attributs protege{true, true, true};

// Every field at a value the window shows as it is, `decalage` choosing which, and every
// other byte a pattern: a load rewrites nothing of it.
Tampon image(int decalage) {
    Tampon t{};
    for (std::size_t k = 0; k < t.size(); ++k) {
        // The pattern does not depend on decalage, so two images differ in their fields and in
        // what the model derives from them, not in the bytes between. k = 37 gives 262, kept as 6.
        t[k] = static_cast<std::uint8_t>(k * 7 + 3);
    }
    for (const modele::Champ& c : modele::champs()) {
        // Both bounds are accepted values, hence the + 1: a field from 0 to 10 has 11 of them.
        const int n = c.max - c.min + 1;
        // The place of the field enters the sum so that neighbours get different values. With
        // decalage 3 and place 20, a field of 11 values takes min + 23 % 11, that is min + 1. A
        // frequency moves by steps of 100: with decalage 5 and place 20 it is min + 100 * (205 %
        // 200), or min + 500. The remainder keeps the result within range whatever the shift.
        const int v = c.sorte == modele::Sorte::frequence
                          ? c.min + 100 * ((decalage * 37 + static_cast<int>(c.place)) % 200)
                          : c.min + (decalage + static_cast<int>(c.place)) % n;
        EXPECT_TRUE(modele::changer(t, c, v));
    }
    // The preset chosen last, after the frequencies, so that its copy is the current one.
    const auto& preset = modele::champ<"preset_fm_actif">();
    // The number read back is the one the loop chose, so the choice stays the same and what goes
    // with it is renewed.
    EXPECT_TRUE(modele::changer(t, preset, *modele::lire(t, preset).valeur));
    return t;
}

// What one run gives: the exit status and the full text of each stream.
struct Issue {
    int code;
    std::string sortie, erreurs;
};

// An output whose every write fails as a closed pipe would, without starting a process.
class FluxEnPanne final : public cli::Flux {
public:
    Resultat<void> ecrire(std::string_view) override { return echec_errno(Etape::ecriture, EPIPE); }
};

// Commands run inside the test process through cli::executer, on a fake platform whose paths lead
// to real files in a temporary folder. The platform calls panne before its operations, which lets
// a test log them or make one fail. p_ lives for the whole test, so the attributes asked for add
// up from one command to the next unless a test clears them.
class Commandes : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device hasard;
        base_ = fs::temp_directory_path() / ("ibead-cli-" + std::to_string(hasard()));
        fs::create_directories(base_ / "d0");
        fs::create_directories(base_ / "programme");
        poser(baladeur(), octets(image(0)));
        // The root ends with a separator because tests append "settings.dat" to it directly.
        p_.disques = {{(base_ / "d0").string() + "/", std::nullopt, true}};
        p_.programme = (base_ / "programme").string() + "/";
        p_.panne = [this](const std::string& operation,
                          const std::string& chemin) -> std::optional<Echec> {
            // Logged before the failure is decided, so an operation that is made to fail is in the
            // journal too.
            journal_.push_back(operation);
            // An empty chemin_panne_ means any path. An empty panne_, the value at the start,
            // matches no named operation, so everything goes through.
            if (operation == panne_ && (chemin_panne_.empty() || chemin == chemin_panne_)) {
                // EIO whatever the operation; it is what the messages call "erreur du
                // périphérique".
                return echec_errno(Etape::ouverture, EIO);
            }
            return std::nullopt;
        };
    }
    void TearDown() override { fs::remove_all(base_); }

    fs::path baladeur() const { return base_ / "d0" / "settings.dat"; }
    // Same file name as on the player, in the program's folder: the two are told apart by folder
    // alone.
    fs::path sauvegarde() const { return base_ / "programme" / "settings.dat"; }
    fs::path fichier(const char* nom) const { return base_ / nom; }

    // Each call has new streams, so a test sees the output of that command and not of earlier
    // ones.
    Issue lancer(std::vector<std::string> arguments) {
        cli::FluxTexte sortie, erreurs;
        const int code = cli::executer(arguments, p_, sortie, erreurs);
        return {code, sortie.texte, erreurs.texte};
    }

    PlateformeFactice p_;
    fs::path base_;
    std::vector<std::string> journal_;
    std::string panne_;        // the operation that fails
    std::string chemin_panne_; // on that path only, when given
};

// Kept as int, the type cli::executer returns, so that the comparisons need no cast.
constexpr int usage = static_cast<int>(cli::Statut::usage);
constexpr int refuse = static_cast<int>(cli::Statut::fichier_refuse);
constexpr int valeur = static_cast<int>(cli::Statut::valeur_refusee);

TEST_F(Commandes, DesArgumentsQuAucuneCommandeNePrendNeTouchentARien) {
    // Besides missing, extra or unknown words, these hold options given to a command that does not
    // take them (--json with changer, --essai with montrer) and --fichier with no value, either as
    // the last word or with nothing after the equals sign.
    const std::vector<std::vector<std::string>> cas = {
        {},
        {"inconnue"},
        {"--bizarre", "montrer"},
        {"montrer", "de_trop"},
        {"changer"},
        {"exporter"},
        {"exporter", "a", "b"},
        {"--json", "changer", "contraste=3"},
        {"--essai", "montrer"},
        {"montrer", "--fichier"},
        {"--fichier=", "montrer"},
    };
    for (const auto& a : cas) {
        const Issue i = lancer(a);
        EXPECT_EQ(i.code, usage) << ::testing::PrintToString(a);
        EXPECT_EQ(i.sortie, "");
        EXPECT_NE(i.erreurs.find("--help"), std::string::npos) << i.erreurs;
    }
    // The arguments are judged before the platform is used at all. The message is evaluated on
    // failure alone, so front() is not called on an empty journal.
    EXPECT_TRUE(journal_.empty()) << "the platform was asked: " << journal_.front();
}

TEST_F(Commandes, LAideEtLaVersionVontSurLaSortie) {
    // Help asked for after a command wins over it: changer with -h does not complain of a missing
    // setting. The version is compared up to "1." and so holds for every 1.x.
    for (const auto& [a, attendu] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--help"}, "Utilisation : reglages-ibead-cli"},
             {{"aide"}, "Utilisation : reglages-ibead-cli"},
             {{"changer", "-h"}, "Utilisation : reglages-ibead-cli"},
             {{"--version"}, "reglages-ibead-cli (Réglages i-bead) 1."},
         }) {
        const Issue i = lancer(a);
        EXPECT_EQ(i.code, 0);
        EXPECT_EQ(i.sortie.find(attendu), 0u) << i.sortie;
        EXPECT_EQ(i.erreurs, "");
    }
    EXPECT_TRUE(journal_.empty());
}

TEST_F(Commandes, SansBaladeurLeStatutLeDit) {
    // With no disk at all there is no player to find, and each command must say so with the same
    // status and message.
    p_.disques.clear();
    for (const char* commande : {"montrer", "sauvegarder", "restaurer"}) {
        const Issue i = lancer({commande});
        EXPECT_EQ(i.code, static_cast<int>(cli::Statut::introuvable));
        EXPECT_EQ(i.erreurs, "reglages-ibead-cli : l'i-bead n'a pas été trouvé\n");
    }
}

TEST_F(Commandes, MontrerDonneChaqueChampCommeLaFenetreLeMontre) {
    const Issue i = lancer({"montrer"});
    EXPECT_EQ(i.code, 0) << i.erreurs;
    std::string attendu;
    const Tampon t = image(0);
    for (const modele::Champ& c : modele::champs()) {
        // The expected text comes from the model and cli::ligne, field by field in table order.
        // The value can be dereferenced because image() gave every field one that is accepted.
        attendu += cli::ligne(c, *modele::lire(t, c).valeur);
    }
    EXPECT_EQ(i.sortie, attendu);
    EXPECT_NE(i.sortie.find("\ncontraste = "), std::string::npos);
    EXPECT_EQ(i.erreurs, "");

    const Issue j = lancer({"montrer", "--json"});
    EXPECT_EQ(j.code, 0);
    // The JSON is checked by its shape: names and frequencies are in quotes, the numbers of a
    // curve are not, and entries are parted by commas.
    EXPECT_EQ(j.sortie.front(), '{');
    EXPECT_NE(j.sortie.find("\n  \"egaliseur_actif\": \""), std::string::npos) << j.sortie;
    EXPECT_NE(j.sortie.find("\n  \"preset_fm_1\": \""), std::string::npos);
    EXPECT_NE(j.sortie.find(",\n  \"courbe_perso_16k\": "), std::string::npos);
    EXPECT_EQ(j.sortie.substr(j.sortie.size() - 3), "\n}\n");
}

// A load that stops: what came before is shown, then which field refused which value.
TEST_F(Commandes, MontrerSArreteAuPremierRefusCommeLeChargement) {
    struct Cas {
        std::size_t place;
        std::uint8_t octet;
        const char* champ;
        const char* lu;
    };
    // Contrast is stored times ten, so 106 reads as 11, one past the maximum of 10; the message
    // quotes the value read, not the byte.
    for (const Cas& c : {Cas{champs::egal_actif, 12, "egaliseur_actif", "12"},
                         Cas{champs::num_preset_fm, 15, "preset_fm_actif", "15"},
                         Cas{champs::touche_ab, 5, "touche_ab", "5"},
                         Cas{champs::contraste, 106, "contraste", "11"},
                         Cas{champs::bande(0, 2), 21, "courbe_normal_1k", "21"}}) {
        Tampon t = image(0);
        // Written straight into the buffer, since modele::changer is there to refuse such values.
        t[c.place] = c.octet;
        poser(baladeur(), octets(t));
        const Issue i = lancer({"montrer"});
        EXPECT_EQ(i.code, refuse) << c.champ;
        const auto lignes = std::count(i.sortie.begin(), i.sortie.end(), '\n');
        // One line is printed for each field before the refused one, so the line count equals its
        // position: none for egaliseur_actif, which comes first.
        EXPECT_EQ(static_cast<std::size_t>(lignes), modele::position(c.champ)) << c.champ;
        EXPECT_NE(i.erreurs.find(std::string(c.champ) + " y vaut " + c.lu), std::string::npos)
            << i.erreurs;
        EXPECT_NE(i.erreurs.find("je ne reconnais pas un I-BEAD muni du firmware 2,226"),
                  std::string::npos);
    }
}

TEST_F(Commandes, UneBandeIllisibleDUneAutreCourbeEstTaiteEtSignalee) {
    Tampon t = image(0);
    // Unlike the refusals above, this one does not stop the listing: the status stays 0, the line
    // of that band is left out, the later bands follow, and the error stream names it. The 81 is
    // reported as -175, which is 81 - 256.
    t[champs::bande(3, 1)] = 81;
    poser(baladeur(), octets(t));
    const Issue i = lancer({"montrer"});
    EXPECT_EQ(i.code, 0);
    EXPECT_EQ(i.sortie.find("courbe_rock_250 ="), std::string::npos);
    EXPECT_NE(i.sortie.find("courbe_rock_4k ="), std::string::npos);
    EXPECT_NE(i.erreurs.find("courbe_rock_250 vaut -175"), std::string::npos) << i.erreurs;
}

// Each change, and what it leaves in the player's file and asks of its attributes.
TEST_F(Commandes, ChangerEcritCommeEcrireIbeadOuNeToucheARien) {
    const Tampon depart = image(0);
    const auto& contraste = modele::champ<"contraste">();
    const int actuel = *modele::lire(depart, contraste).valeur;
    // Always different from the current value: 3, or 4 when it is 3 already. A change to the same
    // value would write nothing.
    const int autre = actuel == 3 ? 4 : 3;
    Tampon change = depart;
    modele::changer(change, contraste, autre);
    Tampon preset = depart;
    // The model counts presets from 0 and the command line from 1, so 8 here is the 9 of the
    // command below.
    modele::changer(preset, modele::champ<"preset_fm_actif">(), 8);
    struct Cas {
        std::vector<std::string> arguments;
        int code;
        Tampon apres;
        bool ecrit;
    };
    const std::string c = "contraste=" + std::to_string(autre);
    // Blanks around the equals sign are accepted. A trial run, or a value the field already has,
    // succeeds without writing. One bad setting cancels the good one given with it, and names are
    // case-sensitive: "rock" is refused where "Rock" is accepted.
    for (const Cas& k : {
             Cas{{"changer", c}, 0, change, true},
             Cas{{"changer", "preset_fm_actif = 9"}, 0, preset, true},
             Cas{{"changer", "--essai", c}, 0, depart, false},
             Cas{{"changer", "contraste=" + std::to_string(actuel)}, 0, depart, false},
             Cas{{"changer", "contraste=11"}, valeur, depart, false},
             Cas{{"changer", c, "ecran=3"}, valeur, depart, false},
             Cas{{"changer", c, "egaliseur_actif=rock"}, valeur, depart, false},
             Cas{{"changer", "contraste"}, valeur, depart, false},
         }) {
        // The file and the list of requests are put back each time, so no case depends on the one
        // before.
        poser(baladeur(), octets(depart));
        p_.attributs_demandes.clear();
        const Issue i = lancer(k.arguments);
        EXPECT_EQ(i.code, k.code) << ::testing::PrintToString(k.arguments) << i.erreurs;
        EXPECT_EQ(contenu(baladeur()), octets(k.apres)) << ::testing::PrintToString(k.arguments);
        if (k.ecrit) {
            // ASSERT, since the next lines index the list. Two requests exactly: protection
            // lifted, then put back.
            ASSERT_EQ(p_.attributs_demandes.size(), 2u);
            EXPECT_EQ(p_.attributs_demandes[0].second, ouvert);
            EXPECT_EQ(p_.attributs_demandes[1].second, protege);
        } else {
            EXPECT_TRUE(p_.attributs_demandes.empty());
        }
    }
    poser(baladeur(), octets(depart));
    const Issue essai = lancer({"changer", "--essai", c});
    // A trial run prints the change in the same form as a real one, though nothing is written.
    EXPECT_EQ(essai.sortie,
              "contraste : " + std::to_string(actuel) + " -> " + std::to_string(autre) + "\n");
}

// A file the window would not write is not written here either.
TEST_F(Commandes, UnFichierQueLaFenetreNEcriraitPasEstRefuse) {
    Tampon illisible = image(0);
    illisible[champs::contraste] = 106;
    // One byte short, one byte too many, then the right length with a contrast that reads as 11.
    for (const std::string& fichier :
         {octets(image(0)).substr(0, 599), octets(image(0)) + "x", octets(illisible)}) {
        for (const char* commande : {"changer", "restaurer"}) {
            poser(baladeur(), fichier);
            // A valid backup is in place, so a refused restore can be due to the player's file
            // alone.
            poser(sauvegarde(), octets(image(1)));
            p_.attributs_demandes.clear();
            const Issue i = std::string(commande) == "changer"
                                ? lancer({commande, "egaliseur_actif=Rock"})
                                : lancer({commande});
            if (fichier == octets(illisible) && std::string(commande) == "restaurer") {
                // What the player holds does not matter: the backup replaces it.
                EXPECT_EQ(i.code, 0) << i.erreurs;
                continue;
            }
            EXPECT_EQ(i.code, refuse) << commande << " " << fichier.size();
            EXPECT_EQ(contenu(baladeur()), fichier);
            EXPECT_TRUE(p_.attributs_demandes.empty());
            EXPECT_NE(i.erreurs.find("rien n'est écrit"), std::string::npos) << i.erreurs;
        }
    }
}

TEST_F(Commandes, UneEcritureQuiEchoueLeDitEtRemetLaProtection) {
    // No path is given, so a write fails wherever it goes.
    panne_ = "ecriture";
    const Issue i = lancer({"changer", "egaliseur_actif=Auto"});
    EXPECT_EQ(i.code, static_cast<int>(cli::Statut::ecriture));
    // The path as the platform writes it, with its own separator.
    EXPECT_NE(i.erreurs.find("Le fichier n'a pas été écrit : " + p_.disques[0].racine +
                             "settings.dat (erreur du périphérique)"),
              std::string::npos)
        << i.erreurs;
    ASSERT_FALSE(p_.attributs_demandes.empty());
    // The last request must be the protection even though the write failed; otherwise the player's
    // file would stay open to changes.
    EXPECT_EQ(p_.attributs_demandes.back().second, protege);
}

TEST_F(Commandes, UnProfilEstAppliqueEnEntierOuPasDuTout) {
    poser(fichier("mauvais.txt"), "# voiture\n"
                                  "contraste = 2\n"
                                  "contrast = 2\n"
                                  "\n"
                                  "egaliseur_actif = Rock\n"
                                  "son_3d = 12\n"
                                  "contraste = 3\n"
                                  "touche_ab\n");
    const Issue i = lancer({"importer", fichier("mauvais.txt").string()});
    EXPECT_EQ(i.code, valeur);
    const std::string p = fichier("mauvais.txt").string();
    // One run reports every bad line, not just the first, and a duplicate is told where the first
    // one stands.
    for (const std::string& attendu :
         {p + ", ligne 3 : aucun réglage ne s'appelle \"contrast\"",
          p + ", ligne 6 : valeur refusée pour son_3d : \"12\" ; valeurs acceptées : de 0 à 10",
          p + ", ligne 7 : contraste est déjà donné ligne 2", p + ", ligne 8 : "}) {
        EXPECT_NE(i.erreurs.find(attendu), std::string::npos) << attendu << "\n" << i.erreurs;
    }
    EXPECT_EQ(i.erreurs.find("ligne 5"), std::string::npos);
    EXPECT_EQ(contenu(baladeur()), octets(image(0)));
    EXPECT_TRUE(p_.attributs_demandes.empty());

    const Issue absent = lancer({"importer", fichier("absent.txt").string()});
    EXPECT_EQ(absent.code, static_cast<int>(cli::Statut::profil_illisible));
    EXPECT_NE(absent.erreurs.find("fichier ou dossier introuvable"), std::string::npos);
}

// A profile exported from one player and imported onto another gives it every value shown,
// and leaves the bytes of no field as they were.
TEST_F(Commandes, UnProfilExportePuisImporteDonneLesMemesValeurs) {
    const Issue a = lancer({"montrer"});
    ASSERT_EQ(lancer({"exporter", fichier("profil.txt").string()}).code, 0);
    EXPECT_EQ(contenu(fichier("profil.txt")).find("# Réglages i-bead"), 0u);

    const Tampon autre = image(5);
    poser(baladeur(), octets(autre));
    const Issue i = lancer({"importer", fichier("profil.txt").string()});
    EXPECT_EQ(i.code, 0) << i.erreurs;
    EXPECT_EQ(lancer({"montrer"}).sortie, a.sortie);
    const std::string apres = contenu(baladeur());
    const Tampon depart = image(0);
    for (std::size_t k = 0; k < taille_tampon; ++k) {
        // char may be signed: without the cast, a byte of 200 would read as -56 and differ from
        // the same byte in the Tampon.
        EXPECT_EQ(static_cast<std::uint8_t>(apres[k]), depart[k]) << "byte " << k;
    }
    // A profile exported over a longer file replaces all of it.
    poser(fichier("profil.txt"), std::string(100000, '#'));
    ASSERT_EQ(lancer({"exporter", fichier("profil.txt").string()}).code, 0);
    // The profile's own heading begins with a single #, so five in a row could only be left over
    // from the longer file.
    EXPECT_EQ(contenu(fichier("profil.txt")).find("#####"), std::string::npos);
}

TEST_F(Commandes, SauvegarderPuisRestaurerFontLeTrajetDeLaFenetre) {
    ASSERT_EQ(lancer({"sauvegarder"}).code, 0);
    EXPECT_EQ(contenu(sauvegarde()), octets(image(0)));

    poser(baladeur(), octets(image(3)));
    const Issue i = lancer({"restaurer"});
    EXPECT_EQ(i.code, 0) << i.erreurs;
    EXPECT_EQ(contenu(baladeur()), octets(image(0)));
    // The list was not cleared since the backup, so a total of two also shows that sauvegarder
    // asked for no attributes.
    ASSERT_EQ(p_.attributs_demandes.size(), 2u);
    EXPECT_EQ(p_.attributs_demandes[1].second, protege);

    // A player that cannot be read leaves the backup that was there.
    panne_ = "ouverture";
    // Limited to the player's path, so that opening the backup would still succeed and the failure
    // comes from the reading.
    chemin_panne_ = p_.disques[0].racine + "settings.dat";
    EXPECT_EQ(lancer({"sauvegarder"}).code, refuse);
    EXPECT_EQ(contenu(sauvegarde()), octets(image(0)));

    // No backup: nothing is written on the player.
    panne_.clear();
    // The failure is switched off first: this refusal must come from the missing backup, not from
    // panne.
    fs::remove(sauvegarde());
    p_.attributs_demandes.clear();
    poser(baladeur(), octets(image(3)));
    EXPECT_EQ(lancer({"restaurer"}).code, refuse);
    EXPECT_EQ(contenu(baladeur()), octets(image(3)));
    EXPECT_TRUE(p_.attributs_demandes.empty());
}

TEST_F(Commandes, UneSortieQuiNePeutEtreEcriteDonneSonStatut) {
    FluxEnPanne sortie;
    cli::FluxTexte erreurs;
    const std::vector<std::string> a = {"montrer"};
    // Called directly, because lancer() gives both streams a FluxTexte that works. The error
    // stream here still does, and it carries the message.
    EXPECT_EQ(cli::executer(a, p_, sortie, erreurs), static_cast<int>(cli::Statut::sortie));
    EXPECT_NE(erreurs.texte.find("la sortie standard n'a pas pu être écrite"), std::string::npos);
}

// The guide's list of names is the table's: a field added, renamed or given other values
// shows here until scripts/guide-champs has written it again.
TEST(Guide, LaListeDesNomsEstCelleDeLaTable) {
    const std::string guide = contenu(IBEAD_GUIDE);
    const std::string debut = "<!-- champs : début -->\n```text\n";
    const auto d = guide.find(debut);
    const auto f = guide.find("```\n<!-- champs : fin -->");
    // Both marks must be found before their positions are used: npos in the computation below
    // would make substr throw or cut the wrong text.
    ASSERT_NE(d, std::string::npos) << IBEAD_GUIDE;
    ASSERT_NE(f, std::string::npos);
    // The list is what lies between the marks. The opening one is 33 bytes, the é counting for two
    // in UTF-8: with d at 100 and f at 500, the list starts at 133 and is 367 bytes long.
    EXPECT_EQ(guide.substr(d + debut.size(), f - d - debut.size()), cli::texte_champs())
        << "scripts/guide-champs writes the list again";
}

} // namespace
} // namespace ibead
