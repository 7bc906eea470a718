#pragma once
// Test bench for the window: real files in a temporary folder, drives made up around them,
// the real Form1, clicks and pointer moves sent through the window.

#include "app/form1.h"
#include "egaliseur/page_egaliseur.h"
#include "fm/page_fm.h"
#include "pages/page_generale.h"
#include "pages/page_parametre.h"
#include "pages/page_srs.h"
#include "plateforme/factice.h"
#include "settings/champs.h"
#include "settings/encodages.h"
#include "ui/messages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <string>

namespace banc {

using ibead::Tampon;
namespace champs = ibead::champs;

inline QByteArray octets(const Tampon& t) {
    return QByteArray(reinterpret_cast<const char*>(t.data()), static_cast<qsizetype>(t.size()));
}

// Every value a load shows, so that two files differ in every control.
struct Valeurs {
    int egal_actif, premiere_freq, num_preset, mode_repetition, qualite, vitesse, extinction, retro,
        usb, ecouteurs, focus, touche_ab, contraste, true_bass, son_3d;
    int bandes[5]; // curve 0
};

inline const Valeurs valeurs_a{2, 88000, 3, 1, 2, 3, 1, 2,
                               0, 4,     1, 2, 7, 8, 2, {4, -6, 0, 12, -12}};
inline const Valeurs valeurs_b{7, 100000, 9, 4, 6, 0, 4, 5,
                               1, 0,      0, 4, 3, 1, 9, {-3, 2, 20, -1, 7}};

// A file whose load rewrites nothing: every field canonical, every other byte a pattern.
inline Tampon image(const Valeurs& v) {
    Tampon t{};
    for (std::size_t k = 0; k < t.size(); ++k) {
        t[k] = static_cast<std::uint8_t>((k * 37 + 11) & 0xFF);
    }
    for (int k = 0; k < champs::nb_presets; ++k) {
        ibead::ecrire_frequence(t, champs::freq_preset(k),
                                static_cast<std::uint32_t>(v.premiere_freq + 500 * k));
    }
    t[champs::num_preset_fm] = static_cast<std::uint8_t>(v.num_preset);
    ibead::copier_freq_courante(t, v.num_preset);
    t[champs::egal_actif] = static_cast<std::uint8_t>(v.egal_actif);
    t[champs::mode_repetition] = static_cast<std::uint8_t>(v.mode_repetition);
    t[champs::qualite_enreg] = static_cast<std::uint8_t>(v.qualite);
    t[champs::vitesse_defil] = static_cast<std::uint8_t>(v.vitesse);
    t[champs::extinction_auto] = static_cast<std::uint8_t>(v.extinction);
    t[champs::retroeclairage] = static_cast<std::uint8_t>(v.retro);
    t[champs::mode_usb] = static_cast<std::uint8_t>(v.usb);
    t[champs::ecouteurs] = static_cast<std::uint8_t>(v.ecouteurs);
    t[champs::focus] = static_cast<std::uint8_t>(v.focus);
    t[champs::touche_ab] = static_cast<std::uint8_t>(v.touche_ab);
    ibead::ecrire_contraste(t, v.contraste);
    ibead::ecrire_niveau(t, champs::true_bass, v.true_bass);
    ibead::ecrire_niveau(t, champs::son_3d, v.son_3d);
    for (int p = 0; p < champs::nb_courbes; ++p) {
        for (int b = 0; b < champs::nb_bandes; ++b) {
            // Other curves keep odd upper bytes: a load never looks at them.
            const std::size_t o = champs::bande(p, b);
            t[o] = static_cast<std::uint8_t>((p + b) % 21);
        }
    }
    for (int b = 0; b < champs::nb_bandes; ++b) {
        ibead::ecrire_bande(t, champs::bande(0, b), v.bandes[b]);
    }
    return t;
}

inline void ecrire(const QString& chemin, const QByteArray& contenu) {
    QFile f(chemin);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(chemin));
    QCOMPARE(f.write(contenu), contenu.size());
}

inline QByteArray lire(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll();
}

// Opens the combo box with a click on its arrow, through the window, and picks item
// `index` in its popup with the mouse.
inline void choisir_dans_liste(QWidget* fenetre, QComboBox* c, int index) {
    QTest::mouseClick(fenetre->windowHandle(), Qt::LeftButton, {},
                      c->mapTo(fenetre, QPoint(c->width() - 5, c->height() / 2)));
    QWidget* popup = c->view()->window();
    QTRY_VERIFY(popup->isVisible());
    // A release too soon after opening is ignored by the popup.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    c->view()->scrollTo(c->model()->index(index, 0));
    // Near the item's left end: a very long item reaches far beyond the popup.
    const QRect r = c->view()->visualRect(c->model()->index(index, 0));
    QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {},
                      c->view()->viewport()->mapTo(popup, QPoint(r.left() + 10, r.center().y())));
    QTRY_VERIFY(!popup->isVisible());
}

class Banc {
public:
    QTemporaryDir dossier;
    ibead::PlateformeFactice plateforme;
    std::unique_ptr<ibead::MessagesEnregistres> messages =
        std::make_unique<ibead::MessagesEnregistres>();
    std::unique_ptr<ibead::Form1> form;

    Banc() {
        plateforme.programme = creer(QStringLiteral("programme")).toStdString();
        // A small station list, so that the start-up has no message of its own about it.
        ecrire(programme() + QStringLiteral("station_fm2.csv"),
               QByteArrayLiteral("Parisx;Paris;95.2;Radio A;98.0;Radio B\n"));
    }

    // A real folder of the bench, ending with '/'.
    QString creer(const QString& nom) {
        QDir(dossier.path()).mkpath(nom);
        return dossier.path() + QLatin1Char('/') + nom + QLatin1Char('/');
    }
    QString programme() const { return QString::fromStdString(plateforme.programme); }

    // A drive whose root is a new folder; `fichier` names a file put there, `contenu` its bytes.
    QString lecteur(const QString& nom, const QString& fichier = {},
                    const QByteArray& contenu = {}) {
        const QString racine = creer(nom);
        if (!fichier.isEmpty()) {
            ecrire(racine + fichier, contenu);
        }
        plateforme.disques.push_back({racine.toStdString(), std::nullopt, true});
        return racine;
    }
    QString joueur(const Tampon& t = image(valeurs_a), const QString& nom = QStringLiteral("d0")) {
        return lecteur(nom, QStringLiteral("settings.dat"), octets(t));
    }

    // The window built and started as the program does; true when it may be shown.
    bool demarrer() {
        form = std::make_unique<ibead::Form1>(plateforme);
        return form->Form_Load();
    }
    void montrer() {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    bool demarrer_et_montrer(const Tampon& t = image(valeurs_a)) {
        joueur(t);
        if (!demarrer()) {
            return false;
        }
        montrer();
        return !QTest::currentTestFailed();
    }

    template <class T = QWidget> T* controle(const QString& nom) const {
        return form->findChild<T*>(nom);
    }
    QPoint centre(const QWidget* w) const { return w->mapTo(form.get(), w->rect().center()); }
    // A click through the window, at the control's place.
    void cliquer(const QWidget* w) const {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, centre(w));
        QCoreApplication::processEvents();
    }
    void cliquer(const QString& nom) const { cliquer(controle(nom)); }
    void survoler(const QPoint& p) const {
        QTest::mouseMove(form->windowHandle(), p);
        QCoreApplication::processEvents();
    }
    void survoler(const QWidget* w) const { survoler(centre(w)); }
    void survoler(const QString& nom) const { survoler(controle(nom)); }

    QString statut() const { return form->Label10->text(); }
    QString indication() const { return form->Label13->text(); }
    QStringList& textes() { return messages->textes; }
};

inline const QString non_enregistre =
    QStringLiteral("attention votre modification n'est pas enregistée dans l'ibead");
inline const QString charge = QStringLiteral("fichier bien chargé");
inline const QString ecrit = QStringLiteral(" vos modifications on été effectués sur l'ibead");
inline const QString sauve = QStringLiteral("fichier sauvegardé");
inline const QString inconnu =
    QStringLiteral("je ne reconnais pas un I-BEAD muni du firmware 2,226");

} // namespace banc
