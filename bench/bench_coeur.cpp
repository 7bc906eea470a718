// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Paths that need no window: the field encodings, the in-place write with its flush, and
// the platform calls of a drive scan.

#include "commun.h"

#include "stations/stations.h"

#include "outils/factice.h"
#include "plateforme/balayage.h"
#include "plateforme/delai.h"
#include "plateforme/fichier.h"
#include "plateforme/plateforme.h"
#include "settings/champs.h"
#include "settings/encodages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/statfs.h>
#include <thread>
#include <vector>

namespace {

using namespace ibead;

// The machine's own files.
Plateforme& systeme() {
    static const std::unique_ptr<Plateforme> p = plateforme_systeme();
    return *p;
}

// ---- Encodings, one field each. The index walks the legal values so that nothing folds.

void BM_option_ecrire(benchmark::State& state) {
    Tampon t{};
    int i = 0;
    for (auto _ : state) {
        ecrire_option(t, champs::mode_repetition, i);
        benchmark::DoNotOptimize(t);
        i = i == 5 ? 0 : i + 1;
    }
}
BENCHMARK(BM_option_ecrire);

void BM_option_lire(benchmark::State& state) {
    Tampon t = banc::tampon_valide(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(t);
        auto v = lire_option(t, champs::mode_repetition, 6);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_option_lire);

void BM_frequence_ecrire(benchmark::State& state) {
    Tampon t{};
    std::uint32_t f = 87500;
    for (auto _ : state) {
        ecrire_frequence(t, champs::freq_preset(7), f);
        benchmark::DoNotOptimize(t);
        f = f >= 108000 ? 87500 : f + 100;
    }
}
BENCHMARK(BM_frequence_ecrire);

void BM_frequence_lire(benchmark::State& state) {
    Tampon t = banc::tampon_valide(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(t);
        auto f = lire_frequence(t, champs::freq_preset(7));
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_frequence_lire);

void BM_freq_courante_copier(benchmark::State& state) {
    Tampon t = banc::tampon_valide(0);
    int k = 0;
    for (auto _ : state) {
        copier_freq_courante(t, k);
        benchmark::DoNotOptimize(t);
        k = k == 14 ? 0 : k + 1;
    }
}
BENCHMARK(BM_freq_courante_copier);

void BM_bande_ecrire(benchmark::State& state) {
    Tampon t{};
    int v = bande_min;
    for (auto _ : state) {
        ecrire_bande(t, champs::bande(3, 2), v);
        benchmark::DoNotOptimize(t);
        v = v == bande_max ? bande_min : v + 1;
    }
}
BENCHMARK(BM_bande_ecrire);

void BM_bande_lire(benchmark::State& state) {
    Tampon t = banc::tampon_valide(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(t);
        auto v = lire_bande(t, champs::bande(3, 2));
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_bande_lire);

void BM_niveau_ecrire(benchmark::State& state) {
    Tampon t{};
    int n = 0;
    for (auto _ : state) {
        ecrire_niveau(t, champs::true_bass, n);
        benchmark::DoNotOptimize(t);
        n = n == 10 ? 0 : n + 1;
    }
}
BENCHMARK(BM_niveau_ecrire);

void BM_niveau_lire(benchmark::State& state) {
    Tampon t = banc::tampon_valide(0);
    int n = 0;
    for (auto _ : state) {
        // Walks the rows, so that the search of the table is not always the same length.
        t[champs::true_bass + 2] = table_niveaux[static_cast<std::size_t>(n)][2];
        benchmark::DoNotOptimize(t);
        auto v = lire_niveau(t, champs::true_bass);
        benchmark::DoNotOptimize(v);
        n = n == 10 ? 0 : n + 1;
    }
}
BENCHMARK(BM_niveau_lire);

void BM_contraste_ecrire(benchmark::State& state) {
    Tampon t{};
    int v = 0;
    for (auto _ : state) {
        ecrire_contraste(t, v);
        benchmark::DoNotOptimize(t);
        v = v == 10 ? 0 : v + 1;
    }
}
BENCHMARK(BM_contraste_ecrire);

void BM_contraste_lire(benchmark::State& state) {
    Tampon t = banc::tampon_valide(0);
    std::uint8_t octet = 0;
    for (auto _ : state) {
        t[champs::contraste] = octet;
        benchmark::DoNotOptimize(t);
        auto v = lire_contraste(t);
        benchmark::DoNotOptimize(v);
        octet = octet == 105 ? 0 : static_cast<std::uint8_t>(octet + 1);
    }
}
BENCHMARK(BM_contraste_lire);

// ---- Writing the image in place, with its flush, on a tmpfs file.

bool sur_tmpfs(const std::string& chemin) {
    struct statfs s {};
    return ::statfs(chemin.c_str(), &s) == 0 && s.f_type == 0x01021994; // TMPFS_MAGIC
}

void BM_ecriture_en_place(benchmark::State& state) {
    const char* base = std::getenv("IBEAD_BENCH_TMPFS");
    const std::string racine = base != nullptr ? base : "/dev/shm";
    if (!sur_tmpfs(racine)) {
        state.SkipWithError((racine + " is not a tmpfs").c_str());
        return;
    }
    const std::string dossier = banc::dossier_temporaire(racine, "ibead-bench-");
    const std::string chemin = dossier + "settings.dat";
    Tampon t = banc::tampon_valide(0);
    if (!ecrire_fichier(chemin, t).ok()) {
        state.SkipWithError("first write failed");
        banc::supprimer_arbre(dossier);
        return;
    }
    for (auto _ : state) {
        t[0] = static_cast<std::uint8_t>(t[0] + 1);
        if (!ecrire_fichier(chemin, t).ok()) {
            state.SkipWithError("write failed");
            break;
        }
    }
    banc::supprimer_arbre(dossier);
}
BENCHMARK(BM_ecriture_en_place)->Unit(benchmark::kMicrosecond);

// ---- Drive scan, the start-up's own, without the window.

void BM_balayage_factice_50(benchmark::State& state) {
    const std::string dossier = banc::dossier_temporaire("/tmp", "ibead-bench-lecteurs-");
    PlateformeFactice p;
    p.programme = dossier;
    std::string attendu;
    for (int i = 0; i < 50; ++i) {
        char nom[16];
        std::snprintf(nom, sizeof nom, "d%02d/", i);
        const std::string racine = dossier + nom;
        std::filesystem::create_directory(racine);
        // Most drives hold a few files; the player is the 38th.
        banc::ecrire_texte(racine + "musique.mp3", "x");
        banc::ecrire_texte(racine + "notes.txt", "x");
        if (i == 37) {
            const Tampon t = banc::tampon_valide(0);
            (void)ecrire_fichier(racine + "settings.dat", t);
            attendu = racine;
        }
        p.disques.push_back({racine, std::nullopt, true});
    }
    for (auto _ : state) {
        auto racine = balayer(p, "settings.dat").racine;
        benchmark::DoNotOptimize(racine);
        if (racine != attendu) {
            state.SkipWithError(("wrong drive found: " + racine).c_str());
            break;
        }
    }
    banc::supprimer_arbre(dossier);
}
BENCHMARK(BM_balayage_factice_50)->Unit(benchmark::kMicrosecond);

// Three drives that do not answer (hung mounts) around the player, through the start-up's
// own delay: they share one delay instead of costing one each.
void BM_balayage_trois_muets(benchmark::State& state) {
    const std::string dossier = banc::dossier_temporaire("/tmp", "ibead-bench-muets-");
    auto p = std::make_shared<PlateformeFactice>();
    p->programme = dossier;
    std::string attendu;
    std::vector<std::string> muets;
    for (int i = 0; i < 4; ++i) {
        const std::string racine = dossier + "d" + std::to_string(i) + "/";
        std::filesystem::create_directory(racine);
        if (i == 1) {
            const Tampon t = banc::tampon_valide(0);
            (void)ecrire_fichier(racine + "settings.dat", t);
            attendu = racine;
        } else {
            muets.push_back(racine);
        }
        p->disques.push_back({racine, std::nullopt, true});
    }
    // Longer than the delay, but they do end: the threads left behind go away.
    p->panne = [muets](const std::string& op, const std::string& chemin) -> std::optional<Echec> {
        if (op == "dossier_courant" &&
            std::find(muets.begin(), muets.end(), chemin) != muets.end()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        }
        return std::nullopt;
    };
    for (auto _ : state) {
        // A new decorator each time: one that remembers stuck drives would not wait again.
        PlateformeDelai delai(p);
        auto racine = balayer(delai, "settings.dat").racine;
        benchmark::DoNotOptimize(racine);
        if (racine != attendu) {
            state.SkipWithError(("wrong drive found: " + racine).c_str());
            break;
        }
    }
    // Every probe thread has ended before the folder goes.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    banc::supprimer_arbre(dossier);
}
BENCHMARK(BM_balayage_trois_muets)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_balayage_systeme(benchmark::State& state) {
    const std::string dossier = banc::dossier_temporaire("/tmp", "ibead-bench-table-");
    int ecartes = 0;
    auto p = banc::plateforme_de_la_machine(dossier, ecartes);
    state.counters["lecteurs"] = static_cast<double>(p->lecteurs().size());
    state.counters["ecartes"] = ecartes;
    for (auto _ : state) {
        auto racine = balayer(*p, "settings.dat").racine;
        benchmark::DoNotOptimize(racine);
    }
    banc::supprimer_arbre(dossier);
}
BENCHMARK(BM_balayage_systeme)->Unit(benchmark::kMicrosecond);

// ---- The station list without the window: what the town fill and the look-up pay for
// reading the file alone.

struct FichierStations {
    std::string dossier = banc::dossier_temporaire("/tmp", "ibead-bench-stations-");
    std::string chemin = dossier + "station_fm2.csv";
    FichierStations() {
        banc::ecrire_texte(chemin, banc::generer_stations(36000, 18000, 200).texte);
    }
    ~FichierStations() { banc::supprimer_arbre(dossier); }
    FichierStations(const FichierStations&) = delete;
    FichierStations& operator=(const FichierStations&) = delete;
};

void BM_stations_ouvrir(benchmark::State& state) {
    FichierStations f;
    for (auto _ : state) {
        auto l = LecteurStations::ouvrir(systeme(), f.chemin);
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK(BM_stations_ouvrir)->Unit(benchmark::kMillisecond);

void BM_stations_lire_tout(benchmark::State& state) {
    FichierStations f;
    for (auto _ : state) {
        auto l = LecteurStations::ouvrir(systeme(), f.chemin);
        if (!l.ok()) {
            state.SkipWithError("cannot open the station list");
            break;
        }
        long n = 0;
        while (auto e = l.valeur().suivant_utf8()) { // as the window reads them
            ++n;
        }
        if (n != 36000) {
            state.SkipWithError("wrong record count");
            break;
        }
    }
}
BENCHMARK(BM_stations_lire_tout)->Unit(benchmark::kMillisecond);

void BM_stations_elements(benchmark::State& state) {
    FichierStations f;
    std::vector<std::string> enregistrements; // UTF-8, as the window reads them
    auto l = LecteurStations::ouvrir(systeme(), f.chemin);
    while (l.ok()) {
        auto e = l.valeur().suivant_utf8();
        if (!e) {
            break;
        }
        enregistrements.emplace_back(*e);
    }
    for (auto _ : state) {
        for (const std::string& e : enregistrements) {
            auto v = element_ville(Vue8(e));
            benchmark::DoNotOptimize(v);
        }
    }
}
BENCHMARK(BM_stations_elements)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
