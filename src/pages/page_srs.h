// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The 3D sound page: headphone type, focus, true bass and 3D levels.

#include "settings/modele.h"
#include "settings/tampon.h"
#include "ui/controles.h"

#include <QGroupBox>

class QLabel;

namespace ibead {

class PageSrs : public QGroupBox {
    Q_OBJECT
public:
    // The frame `srs`, placed in the window's page area, hidden.
    PageSrs(QWidget* fenetre, Tampon& tampon, Statut statut);

    GroupeOptions& Option9();         // ecouteurs
    GroupeOptions& Option10();        // focus
    BarreVerticale* VScroll3() const; // true_bass
    BarreVerticale* VScroll4() const; // son_3d
    QLabel* Label15() const;
    QLabel* Label17() const;

    // A field of the load by its control: Option9, Option10, or a level slider, whose
    // rule runs only when it moves; false for a field of another page.
    bool afficher(modele::Valeur v);
    // The page's controls in their Tab order.
    QWidgetList tabulation() const;

private:
    Tampon& tampon_;
    Statut statut_; // posted by the headphone type only
    GroupeOptions option9_;
    GroupeOptions option10_;
    BarreVerticale* vscroll3_ = nullptr;
    BarreVerticale* vscroll4_ = nullptr;
    QLabel* label15_ = nullptr;
    QLabel* label17_ = nullptr;
};

} // namespace ibead
