// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The order in which a freshly read image is shown, field group after field group. The
// window's pages do each step; the fuzz target checks each step's fields the same way.

namespace ibead {

// One step per field group. A step that returns false found a value that its control
// cannot show: the load stops there, and what was shown so far stays.
class EtapesChargement {
public:
    virtual ~EtapesChargement() = default;

    virtual void courbes_defaut() = 0; // the default curves, before any field is read
    virtual bool egal_actif() = 0;     // the curve in use
    virtual void frequences() = 0;     // the 15 preset frequencies, always shown
    virtual bool preset_fm() = 0;      // the preset in use
    virtual bool parametres() = 0;     // the six groups of the parameters page
    virtual bool options_srs() = 0;    // headphones, then focus
    virtual bool touche_ab() = 0;      // the A<>B key
    virtual bool contraste() = 0;      // the contrast
    virtual void niveaux() = 0;        // true bass and 3D sound, always shown
    virtual bool courbe_choisie() = 0; // the bands of the curve shown
    virtual void fin() = 0;            // everything was shown

protected:
    EtapesChargement() = default;
    EtapesChargement(const EtapesChargement&) = default;
    EtapesChargement& operator=(const EtapesChargement&) = default;
};

// Runs the steps in their order; false when one of them refused its value.
bool charger(EtapesChargement& etapes);

} // namespace ibead
