// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The general page: its two frames lie directly on the window (no page frame).

#include "settings/modele.h"
#include "settings/tampon.h"
#include "ui/controles.h"

#include <QObject>

class QGroupBox;
class QLabel;

namespace ibead {

class PageGenerale : public QObject {
    Q_OBJECT
public:
    // Creates Frame8 ("Contraste") and Frame13 ("A<>B-Rec") on the window, visible.
    PageGenerale(QWidget* fenetre, Tampon& tampon, Statut statut);

    QGroupBox* Frame8() const;
    QGroupBox* Frame13() const;
    BarreVerticale* VScroll2() const; // contraste
    QLabel* Label1() const;
    GroupeOptions& Option11(); // touche_ab

    // The home page: its two frames shown, or hidden under another page.
    void montrer(bool visible);

    // A field of the load: touche_ab in Option11, the contrast in VScroll2 (its rule runs
    // only when it moves); false for a field of another page. At the load's end, Label1
    // shows VScroll2's value whether or not it moved.
    bool afficher(modele::Valeur v);
    void afficher_contraste();
    // The page's controls in their Tab order.
    QWidgetList tabulation() const;

private:
    Tampon& tampon_;
    Statut statut_;
    GroupeOptions option11_;
    QGroupBox* frame8_ = nullptr;
    QGroupBox* frame13_ = nullptr;
    BarreVerticale* vscroll2_ = nullptr;
    QLabel* label1_ = nullptr;
};

} // namespace ibead
