// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The parameters page: six option groups, one byte each.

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

    // Load step: Option3 to Option8 in turn from the image, each rule running; stops at
    // the first index that has no button and returns false.
    bool charger();

private:
    Tampon& tampon_;
    Statut statut_;
    std::array<GroupeOptions, 6> groupes_; // Option3 to Option8
    std::array<std::size_t, 6> champs_{};  // their fields
};

} // namespace ibead
