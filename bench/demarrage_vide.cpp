// The reference for the start-up benchmark: an empty Qt window of the given size, shown,
// then closed right after its first paint.

#include "premier_affichage.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int largeur = argc > 2 ? std::atoi(argv[1]) : 640;
    const int hauteur = argc > 2 ? std::atoi(argv[2]) : 480;
    QWidget fenetre;
    fenetre.setFixedSize(largeur, hauteur);
    ibead::banc::QuitterApresPeinture fin(&fenetre);
    fenetre.show();
    return app.exec();
}
