// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The 3D sound page: headphone type, focus and the two level sliders.

#include "outils/page.h"

#include "pages/page_srs.h"
#include "settings/champs.h"
#include "settings/encodages.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

using namespace ibead;
using Banc = essai::Page;

namespace {

const QColor rose(255, 192, 192);

Tampon avec_niveau(Tampon t, std::size_t o, int n) {
    const Niveau& r = table_niveaux[static_cast<std::size_t>(n)];
    t[o] = r[0];
    t[o + 1] = r[1];
    t[o + 2] = r[2];
    return t;
}

} // namespace

class TestSrs : public QObject {
    Q_OBJECT
private slots:
    void depart();
    void options_data();
    void options();
    void niveaux_data();
    void niveaux();
};

void TestSrs::depart() {
    Banc banc;
    auto* page = new PageSrs(banc.fenetre.get(), banc.tampon, banc.statut());
    banc.montrer();
    QCOMPARE(page->objectName(), QStringLiteral("srs"));
    QCOMPARE(page->title(), QStringLiteral("WOW-SRS"));
    QCOMPARE(page->geometry(), tw(0, 1200, 6855, 5055));
    QVERIFY(!page->isVisible());
    QVERIFY(page->autoFillBackground());
    QCOMPARE(page->palette().color(QPalette::Window), rose);

    const QList<QPair<QString, QString>> frames = {
        {"Frame11", "True bass"},
        {"Frame12", "Son 3D"},
        {"Frame7", "Type d'écouteurs"},
        {"Frame10", "Focus"},
    };
    for (const auto& [nom, legende] : frames) {
        auto* f = page->findChild<QGroupBox*>(nom);
        QVERIFY2(f, qPrintable(nom));
        QCOMPARE(f->title(), legende);
        QCOMPARE(f->palette().color(QPalette::Window), rose);
    }
    for (auto* b : page->findChildren<QRadioButton*>()) {
        QVERIFY2(!b->isChecked(), qPrintable(b->objectName()));
        QCOMPARE(b->palette().color(QPalette::Window), rose);
    }

    auto* v3 = page->findChild<QGroupBox*>("Frame11")->findChild<BarreVerticale*>("VScroll3");
    auto* v4 = page->findChild<QGroupBox*>("Frame12")->findChild<BarreVerticale*>("VScroll4");
    QCOMPARE(v3, page->VScroll3());
    QCOMPARE(v4, page->VScroll4());
    for (auto* v : {v3, v4}) {
        QCOMPARE(v->value(), 5);
        QCOMPARE(v->minimum(), 0);
        QCOMPARE(v->maximum(), 10);
    }
    QCOMPARE(v3->accessibleName(), QStringLiteral("True bass"));
    QCOMPARE(v4->accessibleName(), QStringLiteral("Son 3D"));
    QCOMPARE(page->findChild<QLabel*>("Label15")->text(), QStringLiteral(" "));
    QCOMPARE(page->findChild<QLabel*>("Label17")->text(), QString());
    QVERIFY(banc.postes.empty());
}

void TestSrs::options_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("legende");
    QTest::addColumn<int>("champ");
    QTest::addColumn<bool>("poste"); // posts the message, before the write
    const QStringList ecouteurs = {"Mini écouteurs", "Ecouteurs", "Casque",
                                   "Baffles",        "Enceintes", "Grandes enceintes"};
    for (int k = 0; k < ecouteurs.size(); ++k)
        QTest::newRow(qPrintable(ecouteurs[k]))
            << "Option9" << k << ecouteurs[k] << int(champs::ecouteurs) << true;
    QTest::newRow("Graves") << "Option10" << 0 << "Graves" << int(champs::focus) << false;
    QTest::newRow("Aigües") << "Option10" << 1 << "Aigües" << int(champs::focus) << false;
}

void TestSrs::options() {
    QFETCH(QString, nom);
    QFETCH(int, k);
    QFETCH(QString, legende);
    QFETCH(int, champ);
    QFETCH(bool, poste);
    Banc banc;
    banc.tampon.fill(0x77);
    auto* page = new PageSrs(banc.fenetre.get(), banc.tampon, banc.statut());
    banc.montrer(page);
    auto* b = page->findChild<QRadioButton*>(nom + "_" + QString::number(k));
    QVERIFY(b);
    QCOMPARE(b->text(), legende);
    for (int fois = 0; fois < 2; ++fois) { // a second click on the selected button too
        banc.tampon[static_cast<std::size_t>(champ)] = 0x77;
        banc.postes.clear();
        banc.cliquer_option(b);
        QVERIFY(b->isChecked());
        Tampon attendu;
        attendu.fill(0x77);
        attendu[static_cast<std::size_t>(champ)] = static_cast<std::uint8_t>(k);
        QVERIFY(banc.tampon == attendu);
        if (poste) {
            QCOMPARE(banc.postes.size(), std::size_t(1));
            QCOMPARE(banc.postes[0].texte, texte_non_enregistre);
            QCOMPARE(int(banc.postes[0].tampon[static_cast<std::size_t>(champ)]), 0x77);
        } else {
            QVERIFY(banc.postes.empty());
        }
    }
}

void TestSrs::niveaux_data() {
    QTest::addColumn<QString>("barre");
    QTest::addColumn<QString>("etiquette");
    QTest::addColumn<int>("champ");
    QTest::newRow("VScroll3") << "VScroll3"
                              << "Label15" << int(champs::true_bass);
    QTest::newRow("VScroll4") << "VScroll4"
                              << "Label17" << int(champs::son_3d);
}

// A level slider shows its value, stores its row of the level table into its own three
// bytes only, and posts nothing, at every step up to 10 and down to 0.
void TestSrs::niveaux() {
    QFETCH(QString, barre);
    QFETCH(QString, etiquette);
    QFETCH(int, champ);
    const auto o = static_cast<std::size_t>(champ);
    Banc banc;
    banc.tampon.fill(0x5A);
    auto* page = new PageSrs(banc.fenetre.get(), banc.tampon, banc.statut());
    banc.montrer(page);
    auto* v = page->findChild<BarreVerticale*>(barre);
    auto* l = page->findChild<QLabel*>(etiquette);
    Tampon fond;
    fond.fill(0x5A);

    banc.fleche_haut(v);
    QCOMPARE(v->value(), 6);
    QCOMPARE(l->text(), QStringLiteral("6"));
    QVERIFY(banc.tampon == avec_niveau(fond, o, 6));
    banc.creux_au_dessus(v);
    QCOMPARE(v->value(), 7);
    QTest::keyClick(v, Qt::Key_Up);
    QCOMPARE(v->value(), 8);
    banc.amener(v, 10);
    QCOMPARE(l->text(), QStringLiteral("10"));
    QVERIFY(banc.tampon == avec_niveau(fond, o, 10));
    banc.fleche_haut(v); // already at the top
    QCOMPARE(v->value(), 10);
    banc.amener(v, 0);
    QCOMPARE(l->text(), QStringLiteral("0"));
    QVERIFY(banc.tampon == avec_niveau(fond, o, 0));
    banc.fleche_bas(v);
    QCOMPARE(v->value(), 0);
    banc.fleche_haut(v);
    banc.fleche_haut(v);
    QCOMPARE(l->text(), QStringLiteral("2"));
    QVERIFY(banc.tampon == avec_niveau(fond, o, 2));
    QVERIFY(banc.postes.empty());
}

QTEST_MAIN(TestSrs)
#include "gui_test_srs.moc"
