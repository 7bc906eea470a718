// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The real window over real files: a temporary folder, drives made up around it (or any
// platform the test gives), message boxes recorded, clicks and pointer moves sent through
// the window. Shared by the window tests and the window benchmarks.

#include "app/form1.h"
#include "egaliseur/page_egaliseur.h"
#include "fm/page_fm.h"
#include "outils/attente.h"
#include "outils/factice.h"
#include "outils/liste_deroulante.h"
#include "outils/messages_enregistres.h"
#include "pages/page_generale.h"
#include "pages/page_parametre.h"
#include "pages/page_srs.h"
#include "settings/champs.h"
#include "settings/encodages.h"
#include "settings/modele.h"
#include "settings/tampon.h"
#include "ui/page_differee.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace essai {

using ibead::Tampon;
namespace champs = ibead::champs;

QByteArray octets(const Tampon& t);

// A value for every field of the model's table, by name. A field that is not given one
// holds its smallest value; preset k's frequency is the first one's plus 500 kHz times k;
// the curves other than curve 0 hold small values that differ from band to band.
class Valeurs {
public:
    Valeurs(std::initializer_list<std::pair<std::string_view, int>> nommees, int premiere_freq,
            std::array<int, 5> bandes_courbe_0);

    // An unknown name ends the test program.
    int& operator[](std::string_view nom);
    int operator[](std::string_view nom) const;
    int operator[](const ibead::modele::Champ& c) const;
    int& bande(int b); // of curve 0

private:
    std::array<int, ibead::modele::table.size()> v_{};
};

// Two sets that differ in every control.
inline const Valeurs valeurs_a{{{"egaliseur_actif", 2},
                                {"preset_fm_actif", 3},
                                {"repetition", 1},
                                {"qualite_enregistrement", 2},
                                {"vitesse_defilement", 3},
                                {"extinction_auto", 1},
                                {"retroeclairage", 2},
                                {"mode_usb", 0},
                                {"ecouteurs", 4},
                                {"focus", 1},
                                {"touche_ab", 2},
                                {"contraste", 7},
                                {"true_bass", 8},
                                {"son_3d", 2}},
                               88000,
                               {4, -6, 0, 12, -12}};
inline const Valeurs valeurs_b{{{"egaliseur_actif", 7},
                                {"preset_fm_actif", 9},
                                {"repetition", 4},
                                {"qualite_enregistrement", 6},
                                {"vitesse_defilement", 0},
                                {"extinction_auto", 4},
                                {"retroeclairage", 5},
                                {"mode_usb", 1},
                                {"ecouteurs", 0},
                                {"focus", 0},
                                {"touche_ab", 4},
                                {"contraste", 3},
                                {"true_bass", 1},
                                {"son_3d", 9}},
                               100000,
                               {-3, 2, 20, -1, 7}};

// A file whose load rewrites nothing: every field of the table canonical, every other byte
// a pattern. The curves other than curve 0 keep the pattern in their upper bytes: a load
// that shows curve 0 never looks at them.
Tampon image(const Valeurs& v);

// Tell how it went rather than failing the test themselves.
[[nodiscard]] bool ecrire(const QString& chemin, const QByteArray& contenu);
// Over an existing file without truncating it first: a truncated rewrite makes ext4 start
// writing the file out at close, which tests that reload thousands of times cannot afford.
[[nodiscard]] bool remplacer(const QString& chemin, const QByteArray& contenu);
// Empty when the file cannot be read.
QByteArray lire(const QString& chemin);

class Fenetre {
public:
    QTemporaryDir dossier;
    std::shared_ptr<ibead::PlateformeFactice> factice =
        std::make_shared<ibead::PlateformeFactice>();
    ibead::PlateformeFactice& plateforme = *factice;
    std::unique_ptr<ibead::MessagesEnregistres> messages =
        std::make_unique<ibead::MessagesEnregistres>();
    std::unique_ptr<ibead::Form1> form;

    // The program folder holds a small station list, so that the start-up has no message
    // of its own about it.
    Fenetre();
    ~Fenetre();
    Fenetre(const Fenetre&) = delete;
    Fenetre& operator=(const Fenetre&) = delete;

    // A real folder of the bench, ending with '/'.
    QString creer(const QString& nom) const;
    QString programme() const { return QString::fromStdString(factice->programme); }

    // A drive whose root is a new folder; `fichier` names a file put there, `contenu` its
    // bytes.
    QString lecteur(const QString& nom, const QString& fichier = {},
                    const QByteArray& contenu = {});
    QString baladeur(const Tampon& t = image(valeurs_a), const QString& nom = QStringLiteral("d0"));

    // The window built over `autre` (the fake platform by default) and started as the
    // program does; true when it may be shown. With `pages_d_abord`, every page's controls
    // are built before the start-up, as if each page had been shown.
    bool demarrer(ibead::Plateforme* autre = nullptr, bool pages_d_abord = false);
    // Shows it and waits until it is on screen.
    bool montrer();
    // Both: true when it is on screen.
    bool ouvrir(ibead::Plateforme* autre = nullptr) { return demarrer(autre) && montrer(); }
    // A player holding `t`, then the window opened over it.
    bool demarrer_et_montrer(const Tampon& t = image(valeurs_a));

    // A control by name. One that is not there yet may be on a page that builds its
    // controls when first shown: the pages build theirs then.
    template <class T = QWidget> T* controle(const QString& nom) const {
        if (T* w = form->findChild<T*>(nom))
            return w;
        construire_pages();
        return form->findChild<T*>(nom);
    }
    void construire_pages() const;
    QPushButton* bouton(const char* nom) const {
        return controle<QPushButton>(QString::fromLatin1(nom));
    }
    QLabel* etiquette(const char* nom) const { return controle<QLabel>(QString::fromLatin1(nom)); }
    // A page of the window, by its class (the general page is no widget).
    template <class T> T* page() const { return form->findChild<T*>(); }
    const Tampon& tampon() const { return form->image(); }
    // The window's paths, as the tests name files.
    QString chemin_du_baladeur() const {
        return QFile::decodeName(form->chemin_du_baladeur().c_str());
    }
    QString chemin_a_charger() const { return QFile::decodeName(form->chemin_a_charger().c_str()); }

    QPoint centre(const QWidget* w) const;
    // A click through the window at the control's place: a hidden or covered control does
    // not get it.
    void cliquer(const QWidget* w) const;
    void cliquer(const QString& nom) const { cliquer(controle(nom)); }
    void survoler(const QPoint& p) const;
    void survoler(const QWidget* w) const { survoler(centre(w)); }
    void survoler(const QString& nom) const { survoler(controle(nom)); }
    void montrer_fm() const { cliquer(QStringLiteral("Command6")); }

    QString statut() const { return etiquette("Label10")->text(); }
    QString indication() const { return etiquette("Label13")->text(); }
    QStringList& textes() { return messages->textes; }
};

inline const QString non_enregistre =
    QStringLiteral("attention votre modification n'est pas enregistée dans l'ibead");
inline const QString charge = QStringLiteral("fichier bien chargé");
inline const QString ecrit = QStringLiteral(" vos modifications on été effectués sur l'ibead");
inline const QString sauve = QStringLiteral("fichier sauvegardé");
inline const QString inconnu =
    QStringLiteral("je ne reconnais pas un I-BEAD muni du firmware 2,226");

} // namespace essai
