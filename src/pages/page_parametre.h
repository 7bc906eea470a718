// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The parameters page: six option groups, one byte each.

#include "settings/modele.h"
#include "settings/tampon.h"
#include "ui/controles.h"

#include <QGroupBox>

#include <array>

namespace ibead {

class PageParametre : public QGroupBox {
    Q_OBJECT
public:
    // The frame `parametre`, placed in the window's page area, hidden.
    PageParametre(QWidget* fenetre, Tampon& tampon, Statut statut);

    GroupeOptions& Option3(); // mode_repetition
    GroupeOptions& Option4(); // qualite_enreg
    GroupeOptions& Option5(); // vitesse_defil
    GroupeOptions& Option6(); // extinction_auto
    GroupeOptions& Option7(); // retroeclairage
    GroupeOptions& Option8(); // mode_usb

    // A field of the load in its group, whose rule runs; false for a field of another page.
    bool afficher(modele::Valeur v);
    // The page's controls in their Tab order.
    QWidgetList tabulation() const;

private:
    static constexpr std::size_t nb_groupes = 6;
    Tampon& tampon_;
    Statut statut_;
    std::array<GroupeOptions, nb_groupes> groupes_;         // Option3 to Option8
    std::array<const modele::Champ*, nb_groupes> champs_{}; // their fields
};

} // namespace ibead
