// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The general page: its two frames lie directly on the window (no page frame).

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

    // Load steps: Option11 from touche_ab, then VScroll2 from the contrast (its rule runs
    // only when it moves); false when the byte cannot be shown. Last, Label1 shows
    // VScroll2's value whether or not it moved.
    bool charger_touche_ab();
    bool charger_contraste();
    void afficher_contraste();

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
