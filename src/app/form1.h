// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's single window: page buttons, action buttons, status line, hint line, the
// home page's labels, and the five pages. Start-up, load, write, backup and restore.

#include "app/adresses.h"
#include "baladeur/baladeur.h"
#include "plateforme/plateforme.h"
#include "settings/tampon.h"
#include "stations/villes.h"
#include "ui/label_racine.h"

#include <QLabel>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>

class QPushButton;

namespace ibead {

class PageEgaliseur;
class PageFm;
class PageGenerale;
class PageParametre;
class PageSrs;

// The project's own addresses, shown on the home page (build options IBEAD_CONTACT and
// IBEAD_MISE_A_JOUR).
inline const QString adresse_contact = QString::fromUtf8(construction::contact);
inline const QString adresse_mise_a_jour = QString::fromUtf8(construction::mise_a_jour);

inline const QString titre_fenetre = QStringLiteral("Vornel firm. 3.226 (V1.2.)");

class Form1 : public QWidget {
    Q_OBJECT
public:
    // `villes`: the town list's reading, started before the window (lire_villes_en_avance),
    // which Form_Load then takes instead of reading the list itself; its messages come at
    // the same place. Without it, Form_Load reads the list.
    explicit Form1(Plateforme& plateforme, std::unique_ptr<LectureVillesAnticipee> villes = {},
                   QWidget* parent = nullptr);
    ~Form1() override;

    // Start-up: centring, drive scan, size checks, first load, town list, backup test.
    // False when no player was found (after its message): the window must not be shown.
    bool Form_Load();
    // Loads chemin_actif into the image and every page.
    void fin_init();

    // What tests and tools may read; the controls are found by their object names.
    const Tampon& image() const { return baladeur_.image(); }
    const std::string& chemin_du_baladeur() const { return baladeur_.chemin_du_baladeur(); }
    const std::string& chemin_a_charger() const { return baladeur_.chemin_a_charger(); }

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // The image and its paths; first, for the pages are given its image.
    Baladeur baladeur_;
    // The town list being read while Qt starts and the window is built, until Form_Load
    // takes it.
    std::unique_ptr<LectureVillesAnticipee> villes_;

    // The window's own controls.
    QPushButton* Command5 = nullptr;    // "Général"
    QPushButton* Command6 = nullptr;    // "Fréquences FM"
    QPushButton* Command3 = nullptr;    // "Paramètres"
    QPushButton* show_egal = nullptr;   // "Egaliseur"
    QPushButton* Command9 = nullptr;    // "WOW-SRS-3D"
    QPushButton* Command1 = nullptr;    // "lire i-bead"
    QPushButton* enreg_ibead = nullptr; // "Ecrire i-bead"
    QPushButton* Command2 = nullptr;    // "Lire sauvegarde"
    QPushButton* Command8 = nullptr;    // "Sauvegarde "
    QPushButton* fin = nullptr;         // "Fin"
    QLabel* Label10 = nullptr;          // status line
    LabelRacine* Label11 = nullptr;     // the player's root
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr; // hint line
    QLabel* Label14 = nullptr; // contact line
    QLabel* Label18 = nullptr; // update line

    PageGenerale* generale = nullptr;
    PageFm* page_fm = nullptr;
    PageEgaliseur* egaliseur = nullptr;
    PageParametre* parametre = nullptr;
    PageSrs* srs = nullptr;

    void statut(const QString& texte);
    void indication(const QString& texte);
    void placer_indication();
    // Shows one page: nullptr is the home page.
    void montrer_page(QWidget* page);
    void centrer();
    void ordre_tabulation();
    void echec_chargement();
    // Shows the image just read on every page, or says why it could not be read.
    void afficher_image(bool lue);
    void enreg_ibead_Click();
    void Command8_Click();
    void Command2_Click();
    void signaler(const QString& action, const Panne& panne);
};

} // namespace ibead
