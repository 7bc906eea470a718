// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The general page: the contrast slider and the A<>B-Rec key.

#include "outils/page.h"

#include "pages/page_generale.h"
#include "settings/champs.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

using namespace ibead;
using Banc = essai::Page;

namespace {
const QColor vert(192, 255, 192);
}

class TestGenerale : public QObject {
    Q_OBJECT
private slots:
    void depart();
    void contraste_par_les_fleches();
    void contraste_aux_bouts();
    void contraste_creux_et_clavier();
    void touche_ab_data();
    void touche_ab();
};

void TestGenerale::depart() {
    Banc banc;
    auto* page = new PageGenerale(banc.fenetre.get(), banc.tampon, banc.statut());
    banc.montrer();
    QGroupBox* f8 = page->Frame8();
    QGroupBox* f13 = page->Frame13();
    QCOMPARE(f8, banc.fenetre->findChild<QGroupBox*>("Frame8"));
    QCOMPARE(f13, banc.fenetre->findChild<QGroupBox*>("Frame13"));
    QCOMPARE(f8->title(), QStringLiteral("Contraste"));
    QCOMPARE(f13->title(), QStringLiteral("A<>B-Rec"));
    QVERIFY(f8->isVisible());
    QVERIFY(f13->isVisible());
    QCOMPARE(f8->parentWidget(), banc.fenetre.get());
    QCOMPARE(f8->geometry(), tw(2280, 3360, 2175, 2895));
    QCOMPARE(f13->geometry(), tw(0, 3360, 2295, 2895));
    for (QWidget* w : {static_cast<QWidget*>(f8), static_cast<QWidget*>(f13)}) {
        QVERIFY(w->autoFillBackground());
        QCOMPARE(w->palette().color(QPalette::Window), vert);
    }
    for (int k = 0; k < 5; ++k) {
        auto* b = f13->findChild<QRadioButton*>("Option11_" + QString::number(k));
        QVERIFY(b);
        QVERIFY(!b->isChecked());
        QCOMPARE(b->palette().color(QPalette::Window), vert);
    }

    auto* barre = f8->findChild<BarreVerticale*>("VScroll2");
    QCOMPARE(barre, page->VScroll2());
    QCOMPARE(barre->value(), 5);
    QCOMPARE(barre->minimum(), 0);
    QCOMPARE(barre->maximum(), 10);
    QCOMPARE(barre->accessibleName(), QStringLiteral("Contraste"));
    QLabel* l1 = f8->findChild<QLabel*>("Label1");
    QCOMPARE(l1, page->Label1());
    QVERIFY(l1->text().isEmpty());
    QVERIFY(l1->alignment() & Qt::AlignHCenter);
    QCOMPARE(l1->frameShape(), QFrame::Box);
    // Label1 keeps the platform's colours inside the green frame.
    QCOMPARE(l1->palette().color(QPalette::Window),
             QApplication::palette().color(QPalette::Button));
    QVERIFY(banc.postes.empty());
}

// Top arrow +1, bottom arrow -1; the rule sets Label1, posts, then writes ten times the
// value.
void TestGenerale::contraste_par_les_fleches() {
    Banc banc;
    banc.tampon[champs::contraste] = 47;
    auto* page = new PageGenerale(banc.fenetre.get(), banc.tampon, banc.statut());
    banc.lire_etiquette = [page] { return page->Label1()->text(); };
    banc.montrer();

    banc.fleche_haut(page->VScroll2());
    QCOMPARE(page->VScroll2()->value(), 6);
    QCOMPARE(page->Label1()->text(), QStringLiteral("6"));
    QCOMPARE(int(banc.tampon[champs::contraste]), 60);
    QCOMPARE(banc.postes.size(), std::size_t(1));
    QCOMPARE(banc.postes[0].texte, texte_non_enregistre);
    QCOMPARE(banc.postes[0].etiquette, QStringLiteral("6"));     // label set before posting
    QCOMPARE(int(banc.postes[0].tampon[champs::contraste]), 47); // posted before the write

    banc.fleche_bas(page->VScroll2());
    QCOMPARE(page->VScroll2()->value(), 5);
    QCOMPARE(page->Label1()->text(), QStringLiteral("5"));
    QCOMPARE(int(banc.tampon[champs::contraste]), 50);
    QCOMPARE(banc.postes.size(), std::size_t(2));

    Tampon attendu{};
    attendu[champs::contraste] = 50;
    QVERIFY(banc.tampon == attendu);
}

void TestGenerale::contraste_aux_bouts() {
    Banc banc;
    auto* page = new PageGenerale(banc.fenetre.get(), banc.tampon, banc.statut());
    banc.montrer();
    BarreVerticale* barre = page->VScroll2();
    for (int i = 0; i < 8; ++i)
        banc.fleche_haut(barre);
    QCOMPARE(barre->value(), 10);
    QCOMPARE(page->Label1()->text(), QStringLiteral("10"));
    QCOMPARE(int(banc.tampon[champs::contraste]), 100);
    const std::size_t postes = banc.postes.size();
    QCOMPARE(postes, std::size_t(5)); // 6 to 10; the clicks past the end change nothing
    for (int i = 0; i < 13; ++i)
        banc.fleche_bas(barre);
    QCOMPARE(barre->value(), 0);
    QCOMPARE(page->Label1()->text(), QStringLiteral("0"));
    QCOMPARE(int(banc.tampon[champs::contraste]), 0);
    QCOMPARE(banc.postes.size(), postes + 10);
}

void TestGenerale::contraste_creux_et_clavier() {
    Banc banc;
    auto* page = new PageGenerale(banc.fenetre.get(), banc.tampon, banc.statut());
    banc.montrer();
    BarreVerticale* barre = page->VScroll2();
    banc.creux_au_dessus(barre);
    QCOMPARE(barre->value(), 6);
    QCOMPARE(int(banc.tampon[champs::contraste]), 60);
    QTest::keyClick(barre, Qt::Key_Up);
    QCOMPARE(barre->value(), 7);
    QCOMPARE(int(banc.tampon[champs::contraste]), 70);
    QTest::keyClick(barre, Qt::Key_Down);
    QCOMPARE(barre->value(), 6);
    // Setting the slider from code runs the rule, once per change only.
    banc.postes.clear();
    barre->setValue(6);
    QVERIFY(banc.postes.empty());
    barre->setValue(3);
    QCOMPARE(banc.postes.size(), std::size_t(1));
    QCOMPARE(int(banc.tampon[champs::contraste]), 30);
    QCOMPARE(page->Label1()->text(), QStringLiteral("3"));
}

void TestGenerale::touche_ab_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("legende");
    const QStringList legendes = {"SRS-WOW-3D", "Enregistrement", "Saut dossier", "Saut 10 plages",
                                  "retour 5 secondes"};
    for (int k = 0; k < legendes.size(); ++k)
        QTest::newRow(qPrintable(legendes[k])) << k << legendes[k];
}

// Each button stores its index, and only then posts the message; clicking it again when
// already selected runs the rule again.
void TestGenerale::touche_ab() {
    QFETCH(int, k);
    QFETCH(QString, legende);
    Banc banc;
    banc.tampon.fill(0x33);
    auto* page = new PageGenerale(banc.fenetre.get(), banc.tampon, banc.statut());
    banc.montrer();
    auto* b = page->Frame13()->findChild<QRadioButton*>("Option11_" + QString::number(k));
    QVERIFY(b);
    QCOMPARE(b->text(), legende);
    for (int fois = 0; fois < 2; ++fois) {
        banc.tampon[champs::touche_ab] = 0x33;
        banc.postes.clear();
        banc.cliquer_option(b);
        QVERIFY(b->isChecked());
        QCOMPARE(page->Option11().selection(), k);
        Tampon attendu;
        attendu.fill(0x33);
        attendu[champs::touche_ab] = static_cast<std::uint8_t>(k);
        QVERIFY(banc.tampon == attendu);
        QCOMPARE(banc.postes.size(), std::size_t(1));
        QCOMPARE(banc.postes[0].texte, texte_non_enregistre);
        QCOMPARE(int(banc.postes[0].tampon[champs::touche_ab]), k); // written before posting
    }
}

QTEST_MAIN(TestGenerale)
#include "gui_test_generale.moc"
