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
    void le_modele_connait_chaque_champ();
    void chaque_valeur_de_chaque_octet();
};

namespace {

using ibead::modele::Champ;
using ibead::modele::Sorte;

// Every byte of every field of the program's table that a load reads (curve 0 being the
// one shown), those that the rules rewrite around them, and the first bytes of another
// curve, which a load never looks at.
std::vector<std::size_t> octets_essayes() {
    std::vector<std::size_t> o = {champs::freq_courante, champs::freq_courante + 1,
                                  champs::freq_courante + 2};
    for (const Champ& c : ibead::modele::table) {
        if (c.sorte == Sorte::bande && c.numero != 0) {
            if (c.numero == 1) {
                o.push_back(c.place);
            }
            continue;
        }
        for (std::size_t i = 0; i < c.taille; ++i) {
            o.push_back(c.place + i);
        }
    }
    return o;
}

} // namespace

// The model above knows every field of the program's table that a load shows: the field's
// smallest and largest values show differently, and an option one past its last button
// stops the load. A field that it has no row for fails here.
void TestValeurs::le_modele_connait_chaque_champ() {
    const auto montrer = [](const Champ& c, int v, bool& reussi) {
        Tampon t = image(valeurs_b);
        ibead::modele::changer(t, c, v);
        Affichage a;
        reussi = modele(t, a, ".");
        return a;
    };
    for (const Champ& c : ibead::modele::table) {
        if (c.sorte == Sorte::bande && c.numero != 0) {
            continue; // a load shows curve 0
        }
        const QByteArray nom(c.nom().data(), static_cast<qsizetype>(c.nom().size()));
        bool min_montre = false, max_montre = false;
        const Affichage a_min = montrer(c, c.min, min_montre);
        const Affichage a_max = montrer(c, c.max, max_montre);
        QVERIFY2(min_montre && max_montre && !(a_min == a_max), nom.constData());
        if (c.sorte == Sorte::option || c.sorte == Sorte::preset_choisi) {
            Tampon t = image(valeurs_b);
            t[c.place] = static_cast<std::uint8_t>(c.max + 1);
            Affichage a;
            QVERIFY2(!modele(t, a, "."), nom.constData());
        }
    }
}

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
