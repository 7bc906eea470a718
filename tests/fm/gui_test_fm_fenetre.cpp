// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The FM page in the real window: from a town of the shipped station list to the player's
// file, and the boxes under a French locale.

#include "outils/fenetre.h"

#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>
#include <QLocale>

using namespace essai;

class TestFmFenetre : public QObject {
    Q_OBJECT
private slots:
    void de_la_ville_au_fichier_du_baladeur();
    void virgule_des_francais();
};

void TestFmFenetre::de_la_ville_au_fichier_du_baladeur() {
    Fenetre b;
    QFile::remove(b.programme() + QStringLiteral("station_fm2.csv"));
    QVERIFY(QFile::copy(QStringLiteral(IBEAD_LISTE_LIVREE),
                        b.programme() + QStringLiteral("station_fm2.csv")));
    QVERIFY(b.demarrer_et_montrer());
    QVERIFY(b.textes().isEmpty());
    auto* page = b.form->findChild<ibead::PageFm*>(QStringLiteral("Freq_FM"));
    QVERIFY(page);
    QCOMPARE(page->Combo2()->itemText(0), QStringLiteral("Paris (Paris)"));
    QCOMPARE(page->List1()->item(0)->text(), QStringLiteral("87.8 France Inter"));
    // The start-up reads the list once: one open, each byte once, the first town's
    // stations included. A town chosen later is looked up in the file again.
    const std::string liste = b.factice->programme + "station_fm2.csv";
    const auto taille = static_cast<std::uint64_t>(QFileInfo(QString::fromStdString(liste)).size());
    QCOMPARE(b.plateforme.ouvertures[liste], 1);
    QCOMPARE(b.plateforme.octets_lus[liste], taille);

    b.cliquer(b.bouton("Command6"));
    QVERIFY(page->isVisible());
    // Bordeaux, from the town selector's list.
    QComboBox* c = page->Combo2();
    const int bordeaux = c->findText(QStringLiteral("Bordeaux (Gironde)"));
    QVERIFY(bordeaux > 0);
    choisir_dans_liste(b.form.get(), c, bordeaux);
    if (QTest::currentTestFailed()) {
        return;
    }
    QCOMPARE(page->List1()->count(), 2);
    QCOMPARE(b.plateforme.ouvertures[liste], 2);
    QCOMPARE(b.plateforme.octets_lus[liste], 2 * taille);

    // Both stations into rows 3 and 4, then validated, then preset 3 selected.
    b.cliquer(page->Text1(2));
    for (int ligne = 0; ligne < 2; ++ligne) {
        QListWidget* l = page->List1();
        QTest::mouseDClick(
            b.form->windowHandle(), Qt::LeftButton, {},
            l->viewport()->mapTo(b.form.get(), l->visualItemRect(l->item(ligne)).center()));
    }
    QCOMPARE(page->Text1(2)->text(), QStringLiteral("96.7"));
    QCOMPARE(page->Text1(3)->text(), QStringLiteral("100.1"));
    b.cliquer(page->enreg_f_fm());
    b.cliquer(page->Option2().bouton(2));
    QVERIFY(b.textes().isEmpty());
    b.cliquer(b.bouton("enreg_ibead"));
    QVERIFY(b.textes().isEmpty());

    // The player's file: the two frequencies, the preset and its copy, nothing else.
    Tampon attendu = image(valeurs_a);
    ibead::ecrire_frequence(attendu, champs::freq_preset(2), 96700);
    ibead::ecrire_frequence(attendu, champs::freq_preset(3), 100100);
    QVERIFY(attendu[champs::num_preset_fm] != 2);
    attendu[champs::num_preset_fm] = 2;
    ibead::copier_freq_courante(attendu, 2);
    QCOMPARE(lire(b.chemin_du_baladeur()), octets(attendu));
}

// Under a French locale, set here whatever the machine's, the boxes show a comma, and
// validating them stores each frequency back unchanged.
void TestFmFenetre::virgule_des_francais() {
    struct Locale {
        Locale() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
        ~Locale() { QLocale::setDefault(QLocale::system()); }
    } francaise;
    Fenetre b;
    Tampon t = image(valeurs_a);
    const int khz[] = {95200, 87500, 108000, 100000};
    for (int k = 0; k < 4; ++k) {
        ibead::ecrire_frequence(t, champs::freq_preset(k), static_cast<std::uint32_t>(khz[k]));
    }
    ibead::copier_freq_courante(t, valeurs_a["preset_fm_actif"]); // as the load leaves it
    QVERIFY(b.demarrer_et_montrer(t));
    auto* page = b.page<ibead::PageFm>();
    b.montrer_fm();
    const QStringList textes{"95,2", "87,5", "108,0", "100,0"};
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(page->Text1(k)->text(), textes[k]);
    }
    QCOMPARE(page->Text1(4)->text(), QStringLiteral("90,0")); // 88000 + 4 * 500
    b.cliquer(page->enreg_f_fm());
    QVERIFY(b.textes().isEmpty());
    QCOMPARE(octets(b.tampon()), octets(t));
}

QTEST_MAIN(TestFmFenetre)
#include "gui_test_fm_fenetre.moc"
