#pragma once
// The real window over real files: a temporary folder, drives made up around it (or any
// platform the test gives), message boxes recorded, clicks sent through the window.

#include "../app/banc.h"

#include <QByteArray>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <memory>
#include <string>

namespace fiab {

// The files and texts of the window's own bench: two files that differ in every control.
using banc::charge;
using banc::choisir_dans_liste;
using banc::ecrit;
using banc::image;
using banc::inconnu;
using banc::lire;
using banc::non_enregistre;
using banc::octets;
using banc::Valeurs;
using banc::valeurs_a;
using banc::valeurs_b;
using ibead::Tampon;
namespace champs = ibead::champs;

// Tells how it went rather than failing the test itself.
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
