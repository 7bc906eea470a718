#pragma once
// The equalizer page: the active equalizer and the five bands of the eleven curves.

#include "app/controles.h"
#include "settings/tampon.h"

#include <QGroupBox>

#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;

namespace ibead {

class PageEgaliseur : public QGroupBox {
    Q_OBJECT
public:
    // The frame `egaliseur`, placed in the window's page area, hidden.
    PageEgaliseur(QWidget* fenetre, Tampon& tampon, Statut statut);

    GroupeOptions& Option1();
    QComboBox* Combo1() const;
    BarreVerticale* VScroll1(int b) const;
    QLabel* Label2(int b) const;

    // Start-up: the eleven curve names, then item 0 selected (which runs the Click rule).
    void remplir_combo1();
    // Every load refills the default curves.
    void remplir_egal_defaut();

    // Curve load of the curve selected in Combo1. During a load (pendant_chargement) it
    // stops at the first band that no slider can show and returns false, so the load
    // takes its failure path. Otherwise it sets every band it can, names the others in a
    // message box, and returns whether all were shown. No selected item: nothing is done.
    bool Combo1_Click(bool pendant_chargement = false);
    bool maj_fen_aa(bool pendant_chargement = false);

    // egal_defaut[band][curve].
    std::array<std::array<std::int16_t, 11>, 5> egal_defaut{};
};

} // namespace ibead
