// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Random files whose fields all hold values the window can show: loaded and written back
// with "Ecrire i-bead", the player's file comes back byte for byte, except the fields that
// the controls' rules rewrite, and there exactly as the rules say.

#include "modele.h"

#include <QLocale>

#include <random>
#include <set>

using namespace essai;
using namespace fiab;

class TestAllerRetour : public QObject {
    Q_OBJECT

private slots:
    void fichiers_aleatoires();
};

namespace {

constexpr std::uint32_t graine = 20261220;
constexpr int nb_fichiers = 300;

// Offsets of the fields: any other byte must never change.
std::set<std::size_t> octets_des_champs() {
    std::set<std::size_t> o;
    for (std::size_t i = 0; i < 3; ++i) {
        o.insert(champs::freq_courante + i);
        o.insert(champs::son_3d + i);
        o.insert(champs::true_bass + i);
    }
    o.insert(champs::num_preset_fm);
    for (int k = 0; k < champs::nb_presets; ++k) {
        for (std::size_t i = 0; i < 3; ++i) {
            o.insert(champs::freq_preset(k) + i);
        }
    }
    for (const Groupe& g : groupes) {
        o.insert(g.champ);
    }
    for (std::size_t i = 0; i < 15 * 11; ++i) {
        o.insert(champs::courbes_egal + i);
    }
    o.insert(champs::contraste);
    return o;
}

// Every byte random, then each field drawn among the values its control can show: option
// indexes within their group, a contrast byte up to 105, the shown curve's first bytes in
// -12..20. Frequencies, levels and the other curves can hold anything.
Tampon tirer(std::mt19937& alea) {
    std::uniform_int_distribution<int> octet(0, 255);
    Tampon t{};
    for (auto& c : t) {
        c = static_cast<std::uint8_t>(octet(alea));
    }
    for (const Groupe& g : groupes) {
        t[g.champ] =
            static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, g.nb - 1)(alea));
    }
    t[champs::contraste] =
        static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 105)(alea));
    for (int b = 0; b < champs::nb_bandes; ++b) {
        const int v = std::uniform_int_distribution<int>(-12, 20)(alea);
        t[champs::bande(0, b)] = static_cast<std::uint8_t>(v < 0 ? v + 256 : v);
    }
    // Now and then a level that matches a row, or a contrast that is a multiple of ten,
    // so that the sliders also stay where they stand.
    if (octet(alea) < 96) {
        t[champs::true_bass + 2] =
            ibead::table_niveaux[static_cast<std::size_t>(octet(alea) % 11)][2];
        t[champs::son_3d + 2] = ibead::table_niveaux[static_cast<std::size_t>(octet(alea) % 11)][2];
        t[champs::contraste] = static_cast<std::uint8_t>(10 * (octet(alea) % 11));
    }
    return t;
}

} // namespace

void TestAllerRetour::fichiers_aleatoires() {
    std::mt19937 alea(graine);
    Fenetre f;
    const QByteArray depart = octets(image(valeurs_a));
    const QString racine = f.lecteur(QStringLiteral("d0"), QStringLiteral("settings.dat"), depart);
    QVERIFY(f.ouvrir());
    f.form->setUpdatesEnabled(false); // hundreds of loads: nothing repainted in between
    const QString baladeur = racine + QStringLiteral("settings.dat");
    const std::string separateur = QLocale().decimalPoint().toStdString();
    const std::set<std::size_t> champs_ = octets_des_champs();

    int reecrits = 0; // files in which a rule rewrote at least one byte
    for (int n = 0; n < nb_fichiers; ++n) {
        const Tampon fichier = tirer(alea);
        const QString quoi = QStringLiteral("seed %1, file %2").arg(graine).arg(n);
        Tampon attendu = fichier;
        Affichage affichage = lire_affichage(*f.form);
        QVERIFY2(modele(attendu, affichage, separateur), qPrintable(quoi));

        QVERIFY2(remplacer(baladeur, octets(fichier)), qPrintable(quoi));
        f.textes().clear();
        f.cliquer(f.bouton("Command1"));
        QVERIFY2(f.statut() == charge, qPrintable(quoi + QStringLiteral(": ") + f.statut()));
        f.cliquer(f.bouton("enreg_ibead"));
        QVERIFY2(f.statut() == ecrit, qPrintable(quoi + QStringLiteral(": ") + f.statut()));
        QVERIFY2(f.textes().isEmpty(), qPrintable(quoi + f.textes().join(QLatin1Char(';'))));

        const QByteArray ecrit_ = lire(baladeur);
        QVERIFY2(ecrit_.size() == 600, qPrintable(quoi));
        QStringList ecarts;
        for (std::size_t k = 0; k < 600; ++k) {
            const auto lu = static_cast<std::uint8_t>(ecrit_[static_cast<qsizetype>(k)]);
            const bool libre = champs_.count(k) == 0;
            if (lu != attendu[k] || (libre && lu != fichier[k])) {
                ecarts << QStringLiteral("byte %1%2: written %3, read %4, expected %5")
                              .arg(k)
                              .arg(libre ? " (no field)" : "")
                              .arg(lu)
                              .arg(fichier[k])
                              .arg(attendu[k]);
            }
        }
        QVERIFY2(ecarts.isEmpty(),
                 qPrintable(quoi + QStringLiteral(":\n  ") + ecarts.join(QStringLiteral("\n  "))));
        reecrits += attendu != fichier ? 1 : 0;
    }
    qInfo("seed %u: %d files written back, %d with bytes rewritten by the controls", graine,
          nb_fichiers, reecrits);
}

QTEST_MAIN(TestAllerRetour)
#include "gui_test_aller_retour.moc"
