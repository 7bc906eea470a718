// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Every value of every byte that a load reads or rewrites, loaded through the real window:
// either every control shows the file and the image holds it with the controls' rewrites,
// or the load stops at the first value that cannot be shown, with the controls before it
// updated, those after it as they were, "Ecrire i-bead" disabled and the message shown.

#include "modele.h"

#include <QLocale>

#include <vector>

using namespace essai;
using namespace fiab;

class TestValeurs : public QObject {
    Q_OBJECT

private slots:
    void chaque_valeur_de_chaque_octet();
};

namespace {

// Every byte that a load reads, and those that the rules rewrite around them.
std::vector<std::size_t> octets_essayes() {
    std::vector<std::size_t> o = {champs::freq_courante, champs::freq_courante + 1,
                                  champs::freq_courante + 2, champs::num_preset_fm};
    for (int k = 0; k < champs::nb_presets; ++k) {
        for (std::size_t i = 0; i < 3; ++i) {
            o.push_back(champs::freq_preset(k) + i);
        }
    }
    for (const Groupe& g : groupes) {
        if (g.champ != champs::num_preset_fm) {
            o.push_back(g.champ);
        }
    }
    for (std::size_t i = 0; i < 15; ++i) {
        o.push_back(champs::bande(0, 0) + i); // the shown curve, upper bytes included
    }
    for (int b = 0; b < 5; ++b) {
        o.push_back(champs::bande(1, b)); // another curve: never looked at by a load
    }
    for (std::size_t i = 0; i < 3; ++i) {
        o.push_back(champs::son_3d + i);
        o.push_back(champs::true_bass + i);
    }
    o.push_back(champs::contraste);
    return o;
}

} // namespace

void TestValeurs::chaque_valeur_de_chaque_octet() {
    Fenetre f;
    const QByteArray fichier_a = octets(image(valeurs_a));
    const QString racine =
        f.lecteur(QStringLiteral("d0"), QStringLiteral("settings.dat"), fichier_a);
    QVERIFY(f.ouvrir());
    const QString baladeur = racine + QStringLiteral("settings.dat");
    const std::string separateur = QLocale().decimalPoint().toStdString();
    const Tampon b = image(valeurs_b);
    // Tens of thousands of loads: clicks still go through the window, but nothing is
    // repainted in between.
    f.form->setUpdatesEnabled(false);

    QStringList fautes;
    int essais = 0;
    for (const std::size_t o : octets_essayes()) {
        for (int v = 0; v < 256; ++v) {
            // The window shows file A, "Ecrire i-bead" usable again.
            QVERIFY(remplacer(baladeur, fichier_a));
            f.cliquer(f.bouton("Command1"));
            QCOMPARE(f.statut(), charge);
            f.bouton("enreg_ibead")->setEnabled(true);
            f.textes().clear();
            const QString statut_avant = f.statut();

            Tampon fichier = b;
            fichier[o] = static_cast<std::uint8_t>(v);
            Tampon attendu = fichier;
            Affichage affichage = lire_affichage(*f.form);
            const bool reussi = modele(attendu, affichage, separateur);

            QVERIFY(remplacer(baladeur, octets(fichier)));
            f.cliquer(f.bouton("Command1"));
            ++essais;

            QStringList ecarts;
            const Affichage vu = lire_affichage(*f.form);
            if (!(vu == affichage)) {
                ecarts << QStringLiteral("shown  %1\n      expected %2")
                              .arg(decrire(vu), decrire(affichage));
            }
            for (std::size_t k = 0; k < attendu.size(); ++k) {
                if (f.tampon()[k] != attendu[k]) {
                    ecarts << QStringLiteral("image byte %1 is %2, expected %3")
                                  .arg(k)
                                  .arg(f.tampon()[k])
                                  .arg(attendu[k]);
                }
            }
            if (f.bouton("enreg_ibead")->isEnabled() != reussi) {
                ecarts
                    << QStringLiteral("\"Ecrire i-bead\" %1").arg(reussi ? "disabled" : "enabled");
            }
            const QStringList messages = reussi ? QStringList() : QStringList{inconnu};
            if (f.textes() != messages) {
                ecarts
                    << QStringLiteral("messages [%1]").arg(f.textes().join(QStringLiteral("; ")));
            }
            // A failed load leaves what the last rule posted; the first group posts, and
            // nothing runs before it.
            const QString statut = reussi                                 ? charge
                                   : (o == champs::egal_actif && v >= 12) ? statut_avant
                                                                          : non_enregistre;
            if (f.statut() != statut) {
                ecarts << QStringLiteral("status \"%1\"").arg(f.statut());
            }
            if (!ecarts.isEmpty()) {
                fautes << QStringLiteral("offset %1 value %2 (%3): %4")
                              .arg(o)
                              .arg(v)
                              .arg(reussi ? "loads" : "fails")
                              .arg(ecarts.join(QStringLiteral("\n    ")));
            }
        }
    }
    qInfo("%d loads of a changed byte, %lld of them wrong", essais,
          static_cast<long long>(fautes.size()));
    QVERIFY2(fautes.isEmpty(), qPrintable(QStringList(fautes.mid(0, 20)).join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestValeurs)
#include "gui_test_valeurs.moc"
