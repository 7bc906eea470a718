// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The reference for the start-up benchmark: an empty Qt window of the given size, shown,
// then closed right after its first paint. With a third argument "texte", the window holds
// one label, which costs the loading of the fonts that any window with text pays.

#include "premier_affichage.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    ibead::banc::jalon("main");
    QApplication app(argc, argv);
    ibead::banc::jalon("application");
    const int largeur = argc > 2 ? std::atoi(argv[1]) : 640;
    const int hauteur = argc > 2 ? std::atoi(argv[2]) : 480;
    QWidget fenetre;
    fenetre.setFixedSize(largeur, hauteur);
    if (argc > 3 && std::strcmp(argv[3], "texte") == 0) {
        auto* label = new QLabel(QStringLiteral("fichier bien chargé"), &fenetre);
        label->move(10, 10);
    }
    ibead::banc::QuitterApresPeinture fin(&fenetre);
    fenetre.show();
    return app.exec();
}
