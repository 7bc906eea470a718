// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The FM presets page: 15 preset boxes and buttons, the town selector and station list.

#include "settings/modele.h"
#include "settings/tampon.h"
#include "stations/villes.h"
#include "ui/controles.h"
#include "ui/page_differee.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace ibead {

class ModeleVilles;
class Plateforme;

class PageFm : public PageDifferee {
    Q_OBJECT
public:
    // The frame `Freq_FM`, placed in the window's page area, hidden; its controls are built
    // when it is first shown or one of them is asked for.
    PageFm(QWidget* fenetre, Tampon& tampon, Statut statut);

    QLineEdit* Text1(int k);
    GroupeOptions& Option2(); // num_preset_fm; its rule copies the preset into freq_courante
    QComboBox* Combo2();
    QListWidget* List1();
    QPushButton* enreg_f_fm();
    int case_fm() const;

    // A field of the load by its control, whose rules run: a preset's frequency in its box,
    // the preset in use in Option2; false for a field of another page.
    bool afficher(modele::Valeur v);
    // The page's controls in their Tab order; none while they are not built.
    QWidgetList tabulation() const;

    // Start-up: sets chemin_stations from the program folder (ending with its separator),
    // fills Combo2 with the towns and selects the first one. A list that cannot be used is
    // reported once in a message box and leaves Combo2 empty. The list is read through
    // `plateforme`, here and at each look-up; `lues`, a reading of that list already made,
    // takes the place of the first one.
    void remplir_villes(Plateforme& plateforme, const std::string& dossier_programme,
                        std::optional<VillesLues> lues = std::nullopt);
    std::string chemin_stations() const;

    // Box colours.
    static QColor couleur_blanche();
    static QColor couleur_choisie();  // chosen by a click
    static QColor couleur_suivante(); // receives the next transfer

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void construire_controles() override;

private:
    void choisir_case(int k);
    void transferer(const QListWidgetItem* station);
    void choisir_preset(int k);
    void valider();
    // The stations of the town chosen in Combo2, from the list; from `deja_retenu` instead
    // when its record was found already.
    void rechercher_ville(std::optional<std::string> deja_retenu = std::nullopt);
    void colorer(int k, const QColor& c);
    // Combo2's chosen town (-1: none), and a choice made by the program, which runs no rule.
    int ville_choisie() const;
    void choisir_ville(int ligne);
    void vider_villes();
    void vider_stations();
    void ajouter_station(const QString& station);
    // The message of a list that cannot be opened.
    QString texte_inutilisable(const Echec& e) const;

    Tampon& tampon_;
    Statut statut_;
    std::array<QLineEdit*, 15> text1_{};
    GroupeOptions option2_;
    QComboBox* combo2_ = nullptr;
    ModeleVilles* villes_ = nullptr; // Combo2's items
    QListWidget* list1_ = nullptr;
    QPushButton* enreg_f_fm_ = nullptr;
    int case_fm_ = 0;
    Plateforme* plateforme_ = nullptr;
    std::string chemin_stations_;

    // A look-up lets events run while it fills List1: a town chosen meanwhile is kept
    // here (its item in Combo2) and the running look-up starts again with it once its
    // file is closed.
    bool remplissage_en_cours_ = false;
    bool recherche_en_cours_ = false;
    bool relancer_ = false;
    int ville_demandee_ = -1;

    // What the controls show while they are not built (construite()): only the load and
    // the town list change it then.
    struct EnAttente {
        std::array<QString, 15> frequences; // the boxes
        int preset = 0;                     // Option2's chosen button
        int ville = -1;                     // Combo2's chosen town
        QStringList stations;               // List1
    };
    EnAttente attente_; // emptied once they are built
};

} // namespace ibead
