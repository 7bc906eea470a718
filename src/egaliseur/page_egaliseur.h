// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The equalizer page: the active equalizer and the five bands of the eleven curves.

#include "settings/modele.h"
#include "settings/tampon.h"
#include "ui/controles.h"
#include "ui/page_differee.h"

#include <QString>

#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;

namespace ibead {

class PageEgaliseur : public PageDifferee {
    Q_OBJECT
public:
    // The frame `egaliseur`, placed in the window's page area, hidden; its controls are
    // built when it is first shown or one of them is asked for.
    PageEgaliseur(QWidget* fenetre, Tampon& tampon, Statut statut);

    GroupeOptions& Option1();
    QComboBox* Combo1();
    BarreVerticale* VScroll1(int b);
    QLabel* Label2(int b);

    // Start-up: the eleven curve names, then item 0 selected (which runs the Click rule).
    void remplir_combo1();
    // Every load refills the default curves.
    void remplir_egal_defaut();

    // Curve load of the curve selected in Combo1: it sets every band it can, names the
    // others in a message box, and returns whether all were shown. No selected item:
    // nothing is done.
    bool Combo1_Click();
    bool maj_fen_aa();

    // A field of the load by its control: the active equalizer in Option1, a band of the
    // curve shown in its slider and label; false for any other field.
    bool afficher(modele::Valeur v);
    // The page's controls in their Tab order; none while they are not built.
    QWidgetList tabulation() const;

    // egal_defaut[band][curve].
    std::array<std::array<std::int16_t, 11>, 5> egal_defaut{};

    QPushButton* def_egal();  // "Valeurs par défaut"
    QPushButton* raz_egali(); // "Mise à normal"
    // The curve selected in Combo1: the item whose text is exactly the combo's text, or -1.
    int courbe() const;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void construire_controles() override;

private:
    bool charger_courbe();
    void choisir_egaliseur(int k);
    void montrer_bande(int b, int v);
    void ecrire_valeur(int b, const QString& texte);
    // The eleven curves in Combo1, the first one chosen, without running any rule.
    void ajouter_courbes();
    void VScroll1_Change(int b, int v);
    void def_egal_Click();
    void raz_egali_Click();
    // Sets slider b for the two reset buttons.
    void mettre_bande(int b, int v);

    Tampon& tampon_;
    Statut statut_;
    GroupeOptions option1_;
    QComboBox* combo1_ = nullptr;
    QPushButton* def_egal_ = nullptr;
    QPushButton* raz_egali_ = nullptr;
    std::array<BarreVerticale*, 5> vscroll1_{};
    std::array<QLabel*, 5> label2_{};
    bool edition_ = false; // the last text change came from the keyboard

    // What the controls show while they are not built (construite()): only the load
    // changes it then.
    struct EnAttente {
        int egaliseur = 0;                // Option1's chosen button
        bool courbes = false;             // Combo1 filled, its first curve chosen
        std::array<int, 5> bandes{};      // the sliders
        std::array<QString, 5> valeurs{}; // their labels
    };
    EnAttente attente_; // emptied once they are built
};

} // namespace ibead
