// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The parameters page: six option groups, each storing the index of its chosen button.

#include "outils/page.h"

#include "pages/page_parametre.h"
#include "settings/champs.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QtTest>

using namespace ibead;
using Banc = essai::Page;

class TestParametre : public QObject {
    Q_OBJECT
private slots:
    void depart();
    void chaque_bouton_stocke_son_index_data();
    void chaque_bouton_stocke_son_index();
    void selection_par_le_code();
};

void TestParametre::depart() {
    Banc banc;
    auto* page = new PageParametre(banc.fenetre.get(), banc.tampon, banc.statut());
    banc.montrer();
    QCOMPARE(page->objectName(), QStringLiteral("parametre"));
    QCOMPARE(page->title(), QStringLiteral("Parametres"));
    QCOMPARE(page->geometry(), tw(0, 1200, 6855, 5055));
    QVERIFY(!page->isVisible());
    // Default colours, opaque so that the home page's labels do not show through.
    QVERIFY(page->autoFillBackground());
    QCOMPARE(page->palette().color(QPalette::Window),
             QApplication::palette().color(QPalette::Button));

    const QList<QPair<QString, QString>> frames = {
        {"Frame2", "Modes répétition"},
        {"Frame3", "Qualité d'enregistrement"},
        {"Frame4", "Vitesse défilement des titres"},
        {"Frame5", "extinction automatique"},
        {"Frame1", "Extinction rétroéclairage"},
        {"Frame6", "USB"},
    };
    for (const auto& [nom, legende] : frames) {
        auto* f = page->findChild<QGroupBox*>(nom);
        QVERIFY2(f, qPrintable(nom));
        QCOMPARE(f->title(), legende);
    }
    for (auto* b : page->findChildren<QRadioButton*>())
        QVERIFY2(!b->isChecked(), qPrintable(b->objectName()));
    QVERIFY(banc.postes.empty());
}

void TestParametre::chaque_bouton_stocke_son_index_data() {
    QTest::addColumn<QString>("groupe");
    QTest::addColumn<int>("champ");
    QTest::addColumn<QStringList>("legendes");
    QTest::newRow("Option3") << "Option3" << int(champs::mode_repetition)
                             << QStringList{"Normal",  "Répétition 1",   "Répétition tout",
                                            "shuffle", "Shuffle répété", "Aléatoire répété"};
    QTest::newRow("Option4") << "Option4" << int(champs::qualite_enreg)
                             << QStringList{"8 Khz",  "11 Khz", "16 Khz", "22 Khz",
                                            "32 Khz", "44 Khz", "48 Khz"};
    // "X 8" stores 5: the index, not the number in the caption.
    QTest::newRow("Option5") << "Option5" << int(champs::vitesse_defil)
                             << QStringList{"X 1", "X 2", "X 3", "X 4", "X 6", "X 8"};
    QTest::newRow("Option6") << "Option6" << int(champs::extinction_auto)
                             << QStringList{"Inhibée", "1 mn", "2 mn", "5 mn", "10 mn"};
    QTest::newRow("Option7")
        << "Option7" << int(champs::retroeclairage)
        << QStringList{
               "3 S", "5 Sec.", "10 Sec.", "20 Sec", "Allumé en permanence", "Eteint en permanece"};
    QTest::newRow("Option8") << "Option8" << int(champs::mode_usb)
                             << QStringList{"I-Bead +charge", "Clef USB +charge"};
}

// Every button, clicked through the window, posts the message first and then stores its
// index, and only that byte; clicking the selected button again runs the rule again.
void TestParametre::chaque_bouton_stocke_son_index() {
    QFETCH(QString, groupe);
    QFETCH(int, champ);
    QFETCH(QStringList, legendes);
    Banc banc;
    banc.tampon.fill(0xAA);
    auto* page = new PageParametre(banc.fenetre.get(), banc.tampon, banc.statut());
    banc.montrer(page);
    QVERIFY(!page->findChild<QRadioButton*>(groupe + "_" + QString::number(legendes.size())));

    for (int k = legendes.size() - 1; k >= 0; --k) {
        auto* b = page->findChild<QRadioButton*>(groupe + "_" + QString::number(k));
        QVERIFY(b);
        QCOMPARE(b->text(), legendes[k]);
        for (int fois = 0; fois < 2; ++fois) {
            Tampon avant = banc.tampon;
            avant[static_cast<std::size_t>(champ)] = 0xAA;
            banc.tampon = avant;
            banc.postes.clear();
            banc.cliquer_option(b);
            QVERIFY(b->isChecked());
            Tampon attendu = avant;
            attendu[static_cast<std::size_t>(champ)] = static_cast<std::uint8_t>(k);
            QVERIFY2(banc.tampon == attendu, qPrintable(legendes[k]));
            QCOMPARE(banc.postes.size(), std::size_t(1));
            QCOMPARE(banc.postes[0].texte, texte_non_enregistre);
            QVERIFY2(banc.postes[0].tampon == avant, "posted before the write");
        }
    }
}

void TestParametre::selection_par_le_code() {
    Banc banc;
    auto* page = new PageParametre(banc.fenetre.get(), banc.tampon, banc.statut());
    const QList<QPair<GroupeOptions*, std::size_t>> groupes = {
        {&page->Option3(), champs::mode_repetition}, {&page->Option4(), champs::qualite_enreg},
        {&page->Option5(), champs::vitesse_defil},   {&page->Option6(), champs::extinction_auto},
        {&page->Option7(), champs::retroeclairage},  {&page->Option8(), champs::mode_usb},
    };
    for (const auto& [g, champ] : groupes) {
        const int dernier = g->nombre() - 1;
        g->selectionner(dernier);
        QCOMPARE(int(banc.tampon[champ]), dernier);
        // Selecting the same button again still stores it and posts.
        banc.tampon[champ] = 0xEE;
        const std::size_t postes = banc.postes.size();
        g->selectionner(dernier);
        QCOMPARE(int(banc.tampon[champ]), dernier);
        QCOMPARE(banc.postes.size(), postes + 1);
    }
}

QTEST_MAIN(TestParametre)
#include "gui_test_parametre.moc"
