// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// A program run by gui_test_lecteur_muet: the real window over made-up drives, one of
// which never answers, closed with "Fin". It must end at once, with status 0, although the
// thread probing that drive is still blocked. The probing delay in milliseconds may be
// given as the argument (the program's own by default).

#include "bloqueur.h"
#include "outils/fenetre.h"

#include "plateforme/delai.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    essai::Fenetre f;
    const QByteArray baladeur = essai::octets(essai::image(essai::valeurs_a));
    const QString muet = f.lecteur(QStringLiteral("muet"));
    f.lecteur(QStringLiteral("d1"), QStringLiteral("settings.dat"), baladeur);
    // Never opened: the thread waits for as long as the program lives.
    auto bloqueur = std::make_shared<fiab::Bloqueur>();
    f.factice->panne = [bloqueur, muet = muet.toStdString()](
                           const std::string&,
                           const std::string& chemin) -> std::optional<ibead::Echec> {
        if (chemin == muet) {
            bloqueur->attendre();
        }
        return std::nullopt;
    };
    std::chrono::milliseconds delai = ibead::PlateformeDelai::delai_standard;
    if (argc > 1) {
        delai = std::chrono::milliseconds(std::atoi(argv[1]));
    }
    ibead::PlateformeDelai plateforme(f.factice, delai);
    if (!f.ouvrir(&plateforme)) {
        std::fprintf(stderr, "the player was not found\n");
        return 2;
    }
    std::printf("player %s, %d probe(s) blocked\n",
                qPrintable(f.controle<ibead::LabelRacine>(QStringLiteral("Label11"))->text()),
                bloqueur->en_attente());
    std::fflush(stdout);
    QTimer::singleShot(0, [&f] { f.cliquer(f.bouton("fin")); });
    return QApplication::exec();
}
