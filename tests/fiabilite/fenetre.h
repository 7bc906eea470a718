#pragma once
// The real window over real files: a temporary folder, drives made up around it (or any
// platform the test gives), message boxes recorded, clicks sent through the window.

#include "app/form1.h"
#include "app/messages.h"
#include "egaliseur/page_egaliseur.h"
#include "fm/page_fm.h"
#include "pages/page_generale.h"
#include "pages/page_parametre.h"
#include "pages/page_srs.h"
#include "plateforme/factice.h"
#include "settings/champs.h"
#include "settings/encodages.h"

#include <QByteArray>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>
#include <string>

namespace fiab {

using ibead::Tampon;
namespace champs = ibead::champs;

inline const QString charge = QStringLiteral("fichier bien chargé");
inline const QString inconnu =
    QStringLiteral("je ne reconnais pas un I-BEAD muni du firmware 2,226");
inline const QString non_enregistre =
    QStringLiteral("attention votre modification n'est pas enregistée dans l'ibead");
inline const QString ecrit = QStringLiteral(" vos modifications on été effectués sur l'ibead");
inline const QString sauve = QStringLiteral("fichier sauvegardé");

inline QByteArray octets(const Tampon& t) {
    return QByteArray(reinterpret_cast<const char*>(t.data()), static_cast<qsizetype>(t.size()));
}

inline bool ecrire(const QString& chemin, const QByteArray& contenu) {
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contenu) == contenu.size();
}

// Over an existing file without truncating it first: a truncated rewrite makes ext4 start
// writing the file out at close, which tests that reload thousands of times cannot afford.
inline bool remplacer(const QString& chemin, const QByteArray& contenu) {
    QFile f(chemin);
    return f.open(QIODevice::ReadWrite) && f.write(contenu) == contenu.size() &&
           f.resize(contenu.size());
}

inline QByteArray lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every value that a load shows.
struct Valeurs {
    int egal_actif, premiere_freq, num_preset, mode_repetition, qualite, vitesse, extinction, retro,
        usb, ecouteurs, focus, touche_ab, contraste, true_bass, son_3d;
    int bandes[5]; // curve 0, the one shown after start-up
};

// Two files that differ in every control, so that a load shows which controls it reached.
inline const Valeurs valeurs_a{2, 88000, 3, 1, 2, 3, 1, 2,
                               0, 4,     1, 2, 7, 8, 2, {4, -6, 0, 12, -12}};
inline const Valeurs valeurs_b{7, 100000, 9, 4, 6, 0, 4, 5,
                               1, 0,      0, 4, 3, 1, 9, {-3, 2, 20, -1, 7}};

// A file whose load rewrites nothing: every field as the program writes it, every other
// byte a pattern.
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
    for (int p = 1; p < champs::nb_courbes; ++p) {
        for (int b = 0; b < champs::nb_bandes; ++b) {
            ibead::ecrire_bande(t, champs::bande(p, b), (p * 3 + b) % 21);
        }
    }
    for (int b = 0; b < champs::nb_bandes; ++b) {
        ibead::ecrire_bande(t, champs::bande(0, b), v.bandes[b]);
    }
    return t;
}

class Fenetre {
public:
    QTemporaryDir dossier;
    std::shared_ptr<ibead::PlateformeFactice> factice =
        std::make_shared<ibead::PlateformeFactice>();
    std::unique_ptr<ibead::MessagesEnregistres> messages =
        std::make_unique<ibead::MessagesEnregistres>();
    std::unique_ptr<ibead::Form1> form;

    Fenetre() {
        factice->programme = creer(QStringLiteral("programme")).toStdString();
        ecrire(programme() + QStringLiteral("station_fm2.csv"),
               QByteArrayLiteral("Parisx;Paris;95.2;Radio A;98.0;Radio B\n"));
    }
    ~Fenetre() { form.reset(); }

    // A real folder of the bench, ending with '/'.
    QString creer(const QString& nom) const {
        QDir(dossier.path()).mkpath(nom);
        return dossier.path() + QLatin1Char('/') + nom + QLatin1Char('/');
    }
    QString programme() const { return QString::fromStdString(factice->programme); }

    // A made-up drive whose root is a new folder, holding settings.dat when `contenu` is
    // given.
    QString lecteur(const QString& nom, const QByteArray* contenu = nullptr) {
        const QString racine = creer(nom);
        if (contenu != nullptr) {
            ecrire(racine + QStringLiteral("settings.dat"), *contenu);
        }
        factice->disques.push_back({racine.toStdString(), std::nullopt, true});
        return racine;
    }

    // Builds the window over `plateforme` (the fake one by default) and runs its start-up;
    // true when the window may be shown, and it is then shown.
    bool demarrer(ibead::Plateforme* plateforme = nullptr) {
        form = std::make_unique<ibead::Form1>(plateforme != nullptr ? *plateforme : *factice);
        if (!form->Form_Load()) {
            return false;
        }
        form->show();
        return QTest::qWaitForWindowExposed(form.get());
    }

    QPoint centre(const QWidget* w) const { return w->mapTo(form.get(), w->rect().center()); }
    // A click through the window at the control's place: a hidden or covered control
    // does not get it.
    void cliquer(const QWidget* w) const {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, centre(w));
        QCoreApplication::processEvents();
    }
    void montrer_fm() const { cliquer(form->Command6); }

    QString statut() const { return form->Label10->text(); }
    QStringList& textes() { return messages->textes; }
};

} // namespace fiab
