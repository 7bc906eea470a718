// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The order in which a freshly read image is shown: the default curves, then every field
// in the order of the model's table, each by its control. The window's pages do each
// step; the fuzz target checks each field the same way.

#include "settings/modele.h"
#include "settings/tampon.h"

namespace ibead {

class EtapesChargement {
public:
    virtual ~EtapesChargement() = default;

    virtual void courbes_defaut() = 0; // the default curves, before any field is read
    virtual int courbe() = 0;          // the curve shown, whose bands a load reads; -1: none
    virtual void montrer(const modele::Valeur& v) = 0; // one field, by its control
    virtual void fin() = 0;                            // everything was shown

protected:
    EtapesChargement() = default;
    EtapesChargement(const EtapesChargement&) = default;
    EtapesChargement& operator=(const EtapesChargement&) = default;
};

// Runs the steps over `t` as the model reads it. A field that its control cannot show
// stops the load there, and what was shown so far stays: false then.
bool charger(const Tampon& t, EtapesChargement& etapes);

} // namespace ibead
