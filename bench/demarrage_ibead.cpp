// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's start-up as its main runs it (Form_Load, then show), ending right after
// the first paint of the window. Drives: the real platform, or, when
// IBEAD_BENCH_LECTEURS names a folder, its subfolders as the drives of the fake platform;
// either under the same delay as in main.
// With --sans-chargement, the same window is built and shown without Form_Load: no drive
// scan, no load, no town list; what is left is the cost of the window itself.

#include "commun.h"
#include "premier_affichage.h"

#include "app/form1.h"
#include "app/lancement.h"
#include "outils/factice.h"
#include "plateforme/delai.h"
#include "ui/icone.h"
#include "ui/langue_police.h"
#include "ui/messages.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

int main(int argc, char** argv) {
    ibead::banc::jalon("main");
    const bool sans_chargement = argc > 1 && std::strcmp(argv[1], "--sans-chargement") == 0;
    std::shared_ptr<ibead::Plateforme> systeme;
    if (const char* dossier = std::getenv("IBEAD_BENCH_LECTEURS")) {
        auto factice = std::make_shared<ibead::PlateformeFactice>();
        std::vector<std::string> racines;
        for (const auto& e : std::filesystem::directory_iterator(dossier)) {
            if (e.is_directory()) {
                racines.push_back(e.path().string() + '/');
            }
        }
        std::sort(racines.begin(), racines.end());
        for (const auto& r : racines) {
            factice->disques.push_back({r, std::nullopt, true});
        }
        factice->programme = ibead::banc::dossier_executable();
        systeme = std::move(factice);
    } else {
        systeme = ibead::plateforme_systeme();
    }
    // Drives asked within a delay, as main asks them.
    const auto plateforme = std::make_shared<ibead::PlateformeDelai>(std::move(systeme));
    // As main does; the window without its logic reads no list.
    auto villes = sans_chargement ? nullptr : ibead::lire_villes_en_avance(*plateforme);
    QApplication app(argc, argv);
    ibead::banc::jalon("application");
    QApplication::setWindowIcon(ibead::icone_programme());
    ibead::banc::jalon("icone");
    ibead::charger_langue_et_police();
    ibead::banc::jalon("langue et police");
    // A message at start-up means the fixture is wrong: say it and stop, never wait.
    ibead::Messages::remplacer([](const QString& texte) {
        std::fprintf(stderr, "message: %s\n", qPrintable(texte));
        std::_Exit(3);
    });

    ibead::Form1 fenetre(*plateforme, std::move(villes));
    ibead::banc::jalon("form1");
    if (!sans_chargement) {
        if (!fenetre.Form_Load()) {
            return 3;
        }
        ibead::banc::jalon("form_load");
    }
    std::printf("taille %d %d\n", fenetre.width(), fenetre.height());
    std::fflush(stdout);
    ibead::banc::QuitterApresPeinture fin(&fenetre);
    fenetre.show();
    return app.exec();
}
