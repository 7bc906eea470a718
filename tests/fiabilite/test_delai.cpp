// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Drive probes that give up: a drive that does not answer costs the delay once, its helper
// thread is left behind, and what that thread uses stays alive until it returns.

#include "bloqueur.h"

#include "outils/factice.h"
#include "plateforme/balayage.h"
#include "plateforme/delai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using ibead::PlateformeDelai;
using ibead::PlateformeFactice;

// The delay of the tests about the delay. Drives that answer must do so within it however
// loaded the machine (under Wine on a busy core, a plain listing has taken over a second),
// and the bounds around it are fractions of it, so that it is wide everywhere.
#ifdef _WIN32
constexpr milliseconds delai{3000};
#else
constexpr milliseconds delai{1000};
#endif
// Far above any answer, for what passes through: it costs nothing when the answer comes.
constexpr milliseconds sans_limite{60000};

// Waits, a long while at most, until `fait` holds; whether it does.
template <class F> bool attendre_que(F fait) {
    const auto fin = steady_clock::now() + sans_limite;
    while (!fait() && steady_clock::now() < fin) {
        std::this_thread::sleep_for(milliseconds(10));
    }
    return fait();
}

// "d0", "d1"...: appended rather than "d" + text, which GCC 12 wrongly warns about at -O2
// (-Wrestrict).
std::string nom_disque(int i) {
    std::string nom = "d";
    nom += std::to_string(i);
    return nom;
}

class Delai : public ::testing::Test {
protected:
    void SetUp() override {
        racine =
            fs::temp_directory_path() /
            ("ibead-delai-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(racine / "d0");
        fs::create_directories(racine / "d1");
        std::ofstream(racine / "d1" / "settings.dat") << std::string(600, 'x');
        factice = std::make_shared<PlateformeFactice>();
        factice->disques = {{d(0), std::nullopt, true}, {d(1), std::nullopt, true}};
    }
    void TearDown() override {
        // Threads left behind may finish now; wait until none holds the fake any more, so
        // that none is still running when the program's statics go.
        bloqueur->ouvrir();
        std::weak_ptr<PlateformeFactice> temoin = factice;
        factice.reset();
        EXPECT_TRUE(attendre_que([&] { return temoin.expired(); }));
        std::error_code ec;
        fs::remove_all(racine, ec);
    }
    std::string d(int i) const { return (racine / nom_disque(i)).string() + "/"; }

    // The operation `operation` on `chemin` waits at the gate.
    void bloquer(const std::string& operation, const std::string& chemin) {
        factice->panne = [b = bloqueur, operation,
                          chemin](const std::string& op,
                                  const std::string& c) -> std::optional<ibead::Echec> {
            if (op == operation && c == chemin) {
                b->attendre();
            }
            return std::nullopt;
        };
    }

    fs::path racine;
    std::shared_ptr<PlateformeFactice> factice;
    std::shared_ptr<fiab::Bloqueur> bloqueur = std::make_shared<fiab::Bloqueur>();
};

template <class F> milliseconds mesurer(F f) {
    const auto debut = steady_clock::now();
    f();
    return duration_cast<milliseconds>(steady_clock::now() - debut);
}

TEST_F(Delai, LesReponsesATempsPassent) {
    PlateformeDelai p(factice, sans_limite);
    const auto dossier = p.dossier_courant(d(1));
    ASSERT_TRUE(dossier.ok());
    EXPECT_EQ(dossier.valeur(), d(1));
    const auto liste = p.lister(dossier.valeur(), "SETTINGS.DAT");
    ASSERT_TRUE(liste.ok());
    EXPECT_EQ(liste.valeur(), std::vector<std::string>{"settings.dat"});
    // A drive that is not ready says so itself, with its own reason.
    factice->disques[0].pret = false;
    const auto pas_pret = p.dossier_courant(d(0));
    ASSERT_FALSE(pas_pret.ok());
    EXPECT_EQ(pas_pret.echec().code, std::errc::no_such_device_or_address);
    EXPECT_EQ(p.en_attente(), 0);
}

TEST_F(Delai, LecteurBloqueAbandonneUneFoisEtPlusInterrogeTantQuIlBloque) {
    bloquer("dossier_courant", d(0));
    PlateformeDelai p(factice, delai);
    std::optional<ibead::Resultat<std::string>> r;
    const auto attente = mesurer([&] { r.emplace(p.dossier_courant(d(0))); });
    ASSERT_FALSE(r->ok());
    EXPECT_EQ(r->echec().code, std::errc::timed_out);
    EXPECT_GE(attente, delai - milliseconds(5));
    EXPECT_LT(attente, delai * 2);
    EXPECT_EQ(p.en_attente(), 1);
    EXPECT_EQ(bloqueur->en_attente(), 1);

    // Still stuck: the next question fails at once, without a second thread.
    const auto encore = mesurer([&] { r.emplace(p.dossier_courant(d(0))); });
    EXPECT_FALSE(r->ok());
    EXPECT_LT(encore, delai / 2);
    EXPECT_EQ(bloqueur->en_attente(), 1);
    // Other drives answer meanwhile.
    EXPECT_TRUE(p.dossier_courant(d(1)).ok());

    // Once it answers, it is asked again like any drive.
    bloqueur->ouvrir();
    EXPECT_TRUE(attendre_que([&] { return p.en_attente() == 0; }));
    EXPECT_TRUE(p.dossier_courant(d(0)).ok());
}

TEST_F(Delai, LeListagePartageLeTempsDeSonLecteur) {
    // The folder answers after two thirds of the delay, then the listing hangs: the drive as
    // a whole still costs one delay, not the five thirds of a second delay for the listing.
    factice->panne = [b = bloqueur,
                      d1 = d(1)](const std::string& op,
                                 const std::string& c) -> std::optional<ibead::Echec> {
        if (op == "dossier_courant" && c == d1) {
            std::this_thread::sleep_for(delai * 2 / 3);
        }
        if (op == "lister" && c == d1) {
            b->attendre();
        }
        return std::nullopt;
    };
    PlateformeDelai p(factice, delai);
    bool dossier_ok = false;
    bool liste_ok = true;
    const auto attente = mesurer([&] {
        const auto dossier = p.dossier_courant(d(1));
        dossier_ok = dossier.ok();
        liste_ok = p.lister(d(1), "settings.dat").ok();
    });
    EXPECT_TRUE(dossier_ok);
    EXPECT_FALSE(liste_ok);
    EXPECT_LT(attente, delai * 4 / 3);
    // A listing asked for on its own gets a whole delay.
    EXPECT_TRUE(p.lister(d(0), "settings.dat").ok());
}

TEST_F(Delai, LeBalayageInterrogeTousLesLecteursEnUnSeulDelai) {
    // d0 empty, d1 the player, then three dead drives: two whose folder never comes, one
    // whose listing never comes although it holds the file.
    for (int i = 2; i <= 4; ++i) {
        fs::create_directories(racine / nom_disque(i));
        factice->disques.push_back({d(i), std::nullopt, true});
    }
    std::ofstream(racine / "d3" / "settings.dat") << std::string(600, 'x');
    factice->panne = [b = bloqueur, d2 = d(2), d3 = d(3),
                      d4 = d(4)](const std::string& op,
                                 const std::string& c) -> std::optional<ibead::Echec> {
        if ((op == "dossier_courant" && (c == d2 || c == d4)) || (op == "lister" && c == d3)) {
            b->attendre();
        }
        return std::nullopt;
    };
    PlateformeDelai p(factice, delai);

    std::vector<std::size_t> ordre;
    std::vector<bool> dossiers;
    const auto attente = mesurer([&] {
        p.sonder(p.lecteurs(), "settings.dat", [&](std::size_t k, const ibead::Sondage& s) {
            ordre.push_back(k);
            dossiers.push_back(s.dossier.ok());
        });
    });
    EXPECT_GE(attente, delai - milliseconds(5));
    EXPECT_LT(attente, delai * 2); // one delay for the three, not three
    EXPECT_EQ(ordre, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    // The folder that came in time counts although its listing did not.
    EXPECT_EQ(dossiers, (std::vector<bool>{true, true, false, true, false}));
    EXPECT_EQ(p.en_attente(), 3);
    EXPECT_EQ(bloqueur->en_attente(), 3);

    // Still stuck: the next scan does not wait for them again. Timed on them alone, which
    // start no thread: the drives that answer take what the machine's load gives them.
    std::vector<bool> encore_dossiers;
    const auto encore = mesurer([&] {
        p.sonder({d(2), d(3), d(4)}, "settings.dat", [&](std::size_t, const ibead::Sondage& s) {
            encore_dossiers.push_back(s.dossier.ok() || s.fichiers.ok());
        });
    });
    EXPECT_LT(encore, delai / 2);
    EXPECT_EQ(encore_dossiers, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(bloqueur->en_attente(), 3);
    // And the player still wins.
    EXPECT_EQ(ibead::balayer(p, "settings.dat").racine, d(1));
    EXPECT_EQ(bloqueur->en_attente(), 3);
}

TEST_F(Delai, UnBalayageSansLecteurMuetNeLanceQuUnFil) {
    // Thirty drives that answer: one helper asks them all, not a thread each. However slow
    // the machine, no answer here outlasts the patience.
    for (int i = 2; i < 30; ++i) {
        fs::create_directories(racine / nom_disque(i));
        factice->disques.push_back({d(i), std::nullopt, true});
    }
    std::mutex m;
    std::set<std::thread::id> fils;
    factice->panne = [&](const std::string& op, const std::string&) -> std::optional<ibead::Echec> {
        if (op == "dossier_courant" || op == "lister") {
            const std::lock_guard verrou(m);
            fils.insert(std::this_thread::get_id());
        }
        return std::nullopt;
    };
    PlateformeDelai p(factice, sans_limite, sans_limite);
    EXPECT_EQ(ibead::balayer(p, "settings.dat").racine, d(1));
    const std::lock_guard verrou(m);
    EXPECT_EQ(fils.size(), 1u);
    EXPECT_EQ(fils.count(std::this_thread::get_id()), 0u);
}

TEST_F(Delai, LesLecteursDerriereDesLecteursMuetsSontInterroges) {
    // Five dead drives first, each holding up the helper that asks it; the player after
    // them is still found, within one delay.
    factice->disques.clear();
    std::vector<std::string> muets;
    for (int i = 2; i <= 6; ++i) {
        fs::create_directories(racine / nom_disque(i));
        factice->disques.push_back({d(i), std::nullopt, true});
        muets.push_back(d(i));
    }
    factice->disques.push_back({d(1), std::nullopt, true});
    factice->panne = [b = bloqueur, muets](const std::string& op,
                                           const std::string& c) -> std::optional<ibead::Echec> {
        if (op == "dossier_courant" && std::find(muets.begin(), muets.end(), c) != muets.end())
            b->attendre();
        return std::nullopt;
    };
    PlateformeDelai p(factice, delai);
    std::string trouve;
    const auto attente = mesurer([&] { trouve = ibead::balayer(p, "settings.dat").racine; });
    EXPECT_EQ(trouve, d(1));
    EXPECT_LT(attente, delai * 2);
    EXPECT_EQ(p.en_attente(), 5);
    EXPECT_EQ(bloqueur->en_attente(), 5);
}

TEST_F(Delai, LeBalayageGardeLeDernierLecteurQuiALeFichier) {
    // Answers come back in any order; the drives' order decides.
    for (int i = 2; i <= 3; ++i) {
        fs::create_directories(racine / nom_disque(i));
        factice->disques.push_back({d(i), std::nullopt, true});
    }
    std::ofstream(racine / "d0" / "settings.dat") << std::string(600, 'x');
    std::ofstream(racine / "d2" / "settings.dat") << std::string(600, 'x');
    factice->panne = [d2 = d(2)](const std::string& op,
                                 const std::string& c) -> std::optional<ibead::Echec> {
        if (op == "lister" && c == d2) {
            std::this_thread::sleep_for(delai / 3);
        }
        return std::nullopt;
    };
    PlateformeDelai p(factice, delai);
    EXPECT_EQ(ibead::balayer(p, "settings.dat").racine, d(2));
    factice->disques[2].pret = false;
    EXPECT_EQ(ibead::balayer(p, "settings.dat").racine, d(1));
}

TEST_F(Delai, LeBalayageListeLeDossierQueLeLecteurARendu) {
    // d0's current folder holds the file, its root does not; d1 the other way round. Each
    // listing is that of the folder, as the scan without a delay gives it, and neither
    // drive is the player, since neither folder is a root.
    fs::create_directories(racine / "d0" / "musique");
    fs::create_directories(racine / "d1" / "vide");
    std::ofstream(racine / "d0" / "musique" / "settings.dat") << std::string(600, 'x');
    factice->disques[0].courant = d(0) + "musique/";
    factice->disques[1].courant = d(1) + "vide/";
    using Reponse = std::pair<std::string, std::vector<std::string>>;
    const auto reponses = [&](ibead::Plateforme& p) {
        std::vector<Reponse> r;
        p.sonder(p.lecteurs(), "settings.dat", [&](std::size_t, const ibead::Sondage& s) {
            r.emplace_back(s.dossier.ok() ? s.dossier.valeur() : "?",
                           s.fichiers.ok() ? s.fichiers.valeur() : std::vector<std::string>{"?"});
        });
        return r;
    };
    const std::vector<Reponse> attendu = {{d(0) + "musique", {"settings.dat"}},
                                          {d(1) + "vide", {}}};
    EXPECT_EQ(reponses(*factice), attendu);
    PlateformeDelai p(factice, delai);
    EXPECT_EQ(reponses(p), attendu);

    std::vector<std::string> trouves;
    const auto baladeur =
        ibead::balayer(p, "settings.dat", [&](const std::string& t) { trouves.push_back(t); });
    EXPECT_EQ(baladeur.racine, "");
    EXPECT_EQ(trouves, (std::vector<std::string>{d(0) + "musique", ""}));
}

TEST_F(Delai, LeFilAbandonneSurvitAuxPlateformesQuIlUtilise) {
    bloquer("lister", d(0));
    std::weak_ptr<PlateformeFactice> temoin = factice;
    {
        PlateformeDelai p(std::move(factice), delai);
        EXPECT_FALSE(p.lister(d(0), "settings.dat").ok());
        EXPECT_EQ(bloqueur->en_attente(), 1);
    }
    // The decorator is gone; the thread still holds what it asked through.
    EXPECT_FALSE(temoin.expired());
    bloqueur->ouvrir();
    EXPECT_TRUE(attendre_que([&] {
        return temoin.expired();
    })); // it returned, wrote its answer into shared memory, ended
}

} // namespace
