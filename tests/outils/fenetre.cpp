// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "outils/fenetre.h"

#include "settings/encodages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWindow>

namespace essai {

// The size is passed explicitly because the data may hold zero bytes, which would otherwise end
// the copy early.
QByteArray octets(const Tampon& t) {
    return QByteArray(reinterpret_cast<const char*>(t.data()), static_cast<qsizetype>(t.size()));
}

Tampon image(const Valeurs& v) {
    Tampon t{};
    for (std::size_t k = 0; k < t.size(); ++k) {
        // Byte 0 gets 11, byte 1 gets 48, byte 7 gets 270 & 0xFF = 14. As 37 is odd, 256 bytes in
        // a row all differ. The pattern must come first, since the fields are then written over
        // it.
        t[k] = static_cast<std::uint8_t>((k * 37 + 11) & 0xFF);
    }
    for (int k = 0; k < champs::nb_presets; ++k) {
        // With valeurs_a the presets are 88000, 88500, 89000 and so on, each one different.
        ibead::ecrire_frequence(t, champs::freq_preset(k),
                                static_cast<std::uint32_t>(v.premiere_freq + 500 * k));
    }
    t[champs::num_preset_fm] = static_cast<std::uint8_t>(v.num_preset);
    // Receives only the buffer and the preset number, so the preset frequencies must already be in
    // `t`.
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
            // Values stay within 0 to 20: curve 2, band 3 gets 5. Only this one byte is written,
            // the pattern staying in those after it.
            t[o] = static_cast<std::uint8_t>((p + b) % 21);
        }
    }
    // After the loop above, which also wrote into curve 0. `v.bandes` holds five values, so
    // nb_bandes must not exceed 5.
    for (int b = 0; b < champs::nb_bandes; ++b) {
        ibead::ecrire_bande(t, champs::bande(0, b), v.bandes[b]);
    }
    return t;
}

bool ecrire(const QString& chemin, const QByteArray& contenu) {
    QFile f(chemin);
    // A short write counts as a failure, as does a missing folder, which is not created here.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contenu) == contenu.size();
}

bool remplacer(const QString& chemin, const QByteArray& contenu) {
    QFile f(chemin);
    // Nothing is truncated at opening, so the resize comes last to cut the old tail: 300 bytes
    // written over 512 would otherwise leave 212 old ones behind.
    return f.open(QIODevice::ReadWrite) && f.write(contenu) == contenu.size() &&
           f.resize(contenu.size());
}

QByteArray lire(const QString& chemin) {
    QFile f(chemin);
    // An empty file gives the same answer as an unreadable one.
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll();
}

Fenetre::Fenetre() {
    // Must be set before programme() is used just below, as that reads it back.
    factice->programme = creer(QStringLiteral("programme")).toStdString();
    if (!ecrire(programme() + QStringLiteral("station_fm2.csv"),
                QByteArrayLiteral("Parisx;Paris;95.2;Radio A;98.0;Radio B\n"))) {
        // qFail records the failure without leaving the constructor; the object is still built.
        QTest::qFail("station list not written", __FILE__, __LINE__);
    }
}

// The window goes before the platform it uses.
Fenetre::~Fenetre() {
    form.reset();
}

QString Fenetre::creer(const QString& nom) const {
    // mkpath also succeeds on an existing folder, so asking for the same name again gives the same
    // folder.
    QDir(dossier.path()).mkpath(nom);
    return dossier.path() + QLatin1Char('/') + nom + QLatin1Char('/');
}

QString Fenetre::lecteur(const QString& nom, const QString& fichier, const QByteArray& contenu) {
    const QString racine = creer(nom);
    if (!fichier.isEmpty() && !ecrire(racine + fichier, contenu)) {
        QTest::qFail(qPrintable(racine + fichier), __FILE__, __LINE__);
    }
    // No current folder is given, so dossier_courant answers with the root itself.
    factice->disques.push_back({racine.toStdString(), std::nullopt, true});
    return racine;
}

QString Fenetre::baladeur(const Tampon& t, const QString& nom) {
    return lecteur(nom, QStringLiteral("settings.dat"), octets(t));
}

bool Fenetre::demarrer(ibead::Plateforme* autre) {
    // On a second start the new window is built before the old one is destroyed.
    form = std::make_unique<ibead::Form1>(autre != nullptr ? *autre : *factice);
    return form->Form_Load();
}

bool Fenetre::montrer() {
    // Needs `form`, so demarrer must have run first.
    form->show();
    return QTest::qWaitForWindowExposed(form.get(), attente_max_ms);
}

bool Fenetre::demarrer_et_montrer(const Tampon& t) {
    baladeur(t);
    // The drive is added before the window loads. A failed load is never shown, and the last test
    // catches failures that qFail only recorded, in baladeur or in the constructor.
    return demarrer() && montrer() && !QTest::currentTestFailed();
}

QPoint Fenetre::centre(const QWidget* w) const {
    return w->mapTo(form.get(), w->rect().center());
}

void Fenetre::cliquer(const QWidget* w) const {
    // windowHandle() is null until the window has been created natively, so it must be shown
    // first. The events are then run so that work queued by the click is done on return.
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, centre(w));
    QCoreApplication::processEvents();
}

void Fenetre::survoler(const QPoint& p) const {
    // The point is in window coordinates, as centre gives it.
    QTest::mouseMove(form->windowHandle(), p);
    QCoreApplication::processEvents();
}

} // namespace essai
