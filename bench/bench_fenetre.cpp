// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Paths through the real window, offscreen: the load (fin_init), the drive scan as the
// start-up runs it, the town fill of a large station list and the look-up of a town.
// Timings are taken by hand around the path alone; what a path leaves to repaint is
// flushed outside the measure.

#include "commun.h"
#include "outils/fenetre.h"

#include "app/form1.h"
#include "fm/page_fm.h"
#include "outils/factice.h"
#include "plateforme/fichier.h"
#include "ui/messages.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace ibead;
using Horloge = std::chrono::steady_clock;

// Every message box of the window lands here instead of on screen.
QStringList messages;

double secondes(Horloge::time_point debut, Horloge::time_point fin) {
    return std::chrono::duration<double>(fin - debut).count();
}

void vider_evenements() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// The longest stretch without the event loop getting a turn, from start() to stop().
class Ecarts : public QObject {
public:
    Ecarts() {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this,
                [this] { noter(); });
    }
    void start() {
        actif_ = true;
        nombre_ = 0;
        max_ = 0;
        dernier_ = Horloge::now();
    }
    void stop() {
        noter();
        actif_ = false;
    }
    double max_ms() const { return max_ * 1e3; }
    long nombre() const { return nombre_; }

private:
    void noter() {
        if (!actif_) {
            return;
        }
        const auto t = Horloge::now();
        max_ = std::max(max_, secondes(dernier_, t));
        dernier_ = t;
        ++nombre_;
    }
    bool actif_ = false;
    long nombre_ = 0;
    double max_ = 0;
    Horloge::time_point dernier_;
};

// The tests' window over a temporary folder: a player on one fake drive, the program
// folder holding the given station list.
struct Installation : essai::Fenetre {
    QString racine;

    explicit Installation(const std::string& stations) {
        const QString liste = programme() + QStringLiteral("station_fm2.csv");
        if (!essai::ecrire(liste, QByteArray::fromStdString(stations))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(liste));
            std::exit(2);
        }
        racine = baladeur(banc::tampon_valide(0));
    }
    void ecrire_image(int variante) const {
        if (!essai::remplacer(racine + QStringLiteral("settings.dat"),
                              essai::octets(banc::tampon_valide(variante)))) {
            std::fprintf(stderr, "cannot write the player's file\n");
            std::exit(2);
        }
    }
    PageFm* page_fm() const { return page<PageFm>(); }
};

const banc::Stations& grande_liste() {
    static const banc::Stations s = banc::generer_stations(36000, 18000, 200);
    return s;
}

// ---- fin_init, the window shown. The same file again moves no slider; two files in
// turn move every control.

void BM_fin_init(benchmark::State& state, bool alterner) {
    Installation inst(banc::generer_stations(20, 5, 5).texte);
    if (!inst.ouvrir()) {
        state.SkipWithError("start-up failed");
        return;
    }
    Form1& f = *inst.form;
    vider_evenements();
    int variante = 0;
    for (auto _ : state) {
        if (alterner) {
            variante = 1 - variante;
            inst.ecrire_image(variante);
        }
        const auto debut = Horloge::now();
        f.fin_init();
        state.SetIterationTime(secondes(debut, Horloge::now()));
        QCoreApplication::processEvents();
    }
    if (!inst.textes().isEmpty() || inst.statut() != QStringLiteral("fichier bien chargé")) {
        state.SkipWithError("the load failed");
    }
}
BENCHMARK_CAPTURE(BM_fin_init, meme_fichier, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_fin_init, deux_fichiers, true)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- The drive scan as the start-up runs it, pending events included. With no player
// on any drive, Form_Load is the scan and its message, nothing else.

void balayage_form1(benchmark::State& state, Plateforme& p) {
    long lecteurs = static_cast<long>(p.lecteurs().size());
    state.counters["lecteurs"] = static_cast<double>(lecteurs);
    for (auto _ : state) {
        auto f = std::make_unique<Form1>(p);
        messages.clear();
        const auto debut = Horloge::now();
        const bool trouve = f->Form_Load();
        state.SetIterationTime(secondes(debut, Horloge::now()));
        if (trouve || messages != QStringList{QStringLiteral("l'i-bead n'a pas été trouvé")}) {
            state.SkipWithError("a player was found: the time is not the scan's alone");
            break;
        }
        f.reset();
        vider_evenements();
    }
}

void BM_balayage_form1_factice_50(benchmark::State& state) {
    const std::string dossier = banc::dossier_temporaire("/tmp", "ibead-bench-lecteurs-");
    PlateformeFactice p;
    p.programme = dossier;
    for (int i = 0; i < 50; ++i) {
        char nom[16];
        std::snprintf(nom, sizeof nom, "d%02d/", i);
        std::filesystem::create_directory(dossier + nom);
        banc::ecrire_texte(dossier + nom + "musique.mp3", "x");
        banc::ecrire_texte(dossier + nom + "notes.txt", "x");
        p.disques.push_back({dossier + nom, std::nullopt, true});
    }
    balayage_form1(state, p);
    banc::supprimer_arbre(dossier);
}
BENCHMARK(BM_balayage_form1_factice_50)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_balayage_form1_systeme(benchmark::State& state) {
    const std::string dossier = banc::dossier_temporaire("/tmp", "ibead-bench-table-");
    int ecartes = 0;
    auto p = banc::plateforme_de_la_machine(dossier, ecartes);
    state.counters["ecartes"] = ecartes;
    balayage_form1(state, *p);
    banc::supprimer_arbre(dossier);
}
BENCHMARK(BM_balayage_form1_systeme)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- The town fill of a 36,000-town list, as the start-up runs it (window not shown
// yet), with the longest time the window goes without handling its events.

void BM_remplir_villes(benchmark::State& state) {
    Installation inst(grande_liste().texte);
    const std::string programme = inst.plateforme.programme;
    Ecarts ecarts;
    double pire = 0;
    for (auto _ : state) {
        inst.form = std::make_unique<Form1>(inst.plateforme);
        inst.textes().clear();
        ecarts.start();
        const auto debut = Horloge::now();
        inst.page_fm()->remplir_villes(inst.plateforme, programme);
        const auto fin = Horloge::now();
        ecarts.stop();
        state.SetIterationTime(secondes(debut, fin));
        pire = std::max(pire, ecarts.max_ms());
        state.counters["ecart_max_ms"] = ecarts.max_ms();
        state.counters["tours"] = static_cast<double>(ecarts.nombre());
        if (!inst.textes().isEmpty() ||
            inst.page_fm()->Combo2()->count() != grande_liste().nb_villes) {
            state.SkipWithError("the towns were not all listed");
            break;
        }
        inst.form.reset();
        vider_evenements();
    }
    state.counters["ecart_pire_ms"] = pire;
}
BENCHMARK(BM_remplir_villes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- A town of 200 stations chosen on the FM page, from the choice to the full list
// painted.

void BM_recherche_ville_200(benchmark::State& state) {
    const banc::Stations& s = grande_liste();
    Installation inst(s.texte);
    if (!inst.ouvrir()) {
        state.SkipWithError("start-up failed");
        return;
    }
    inst.bouton("Command6")->click();
    vider_evenements();
    QComboBox* combo = inst.page_fm()->Combo2();
    QListWidget* liste = inst.page_fm()->List1();
    const int index = combo->findText(QString::fromStdString(s.item_grande));
    if (index < 0) {
        state.SkipWithError("the large town is not in Combo2");
        return;
    }
    Ecarts ecarts;
    double pire = 0;
    for (auto _ : state) {
        // Another town first, so that the list really changes.
        combo->setCurrentIndex(0);
        emit combo->activated(0);
        vider_evenements();
        ecarts.start();
        const auto debut = Horloge::now();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        while (liste->count() < s.nb_grande) {
            QCoreApplication::processEvents();
            if (secondes(debut, Horloge::now()) > 10) {
                break;
            }
        }
        QCoreApplication::processEvents(); // the full list painted
        const auto fin = Horloge::now();
        ecarts.stop();
        state.SetIterationTime(secondes(debut, fin));
        pire = std::max(pire, ecarts.max_ms());
        if (liste->count() != s.nb_grande) {
            state.SkipWithError("the list does not hold the town's stations");
            break;
        }
    }
    state.counters["ecart_pire_ms"] = pire;
}
BENCHMARK(BM_recherche_ville_200)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    ibead::Messages::remplacer([](const QString& texte) { messages.append(texte); });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ibead::Messages::remplacer(nullptr);
    return 0;
}
