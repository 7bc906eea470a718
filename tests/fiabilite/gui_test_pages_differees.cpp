// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The pages that build their controls when first shown: a start-up that never builds them
// and then shows them leaves the window as a start-up whose pages were all built first, on
// every file: the image and its rules' rewrites, the status line, the messages, and what
// every control shows.

#include "modele.h"

#include <QComboBox>
#include <QListWidget>

#include <random>

using namespace essai;
using namespace fiab;

class TestPagesDifferees : public QObject {
    Q_OBJECT

private slots:
    void le_demarrage_ne_construit_pas_les_pages_cachees();
    void construites_apres_comme_avant_data();
    void construites_apres_comme_avant();
};

namespace {

struct Etat {
    QByteArray image;
    QString statut;
    QStringList messages;
    bool ecriture = false;
    Affichage affichage;
    QString courbe;
    int courbes = 0;
    QString ville;
    int villes = 0;
    QStringList stations;
    bool operator==(const Etat&) const = default;
};

// The window started over `t`, its pages built before the start-up or after it.
Etat demarrer(const Tampon& t, bool pages_d_abord) {
    Etat e;
    Fenetre f;
    f.baladeur(t);
    if (!f.demarrer(nullptr, pages_d_abord)) {
        QTest::qFail("the window did not start", __FILE__, __LINE__);
        return e;
    }
    e.image = octets(f.tampon());
    e.statut = f.statut();
    e.messages = f.textes();
    e.ecriture = f.bouton("enreg_ibead")->isEnabled();
    e.affichage = lire_affichage(*f.form);
    QComboBox* combo1 = f.page<ibead::PageEgaliseur>()->Combo1();
    e.courbe = combo1->currentText();
    e.courbes = combo1->count();
    QComboBox* combo2 = f.page<ibead::PageFm>()->Combo2();
    e.ville = combo2->currentText();
    e.villes = combo2->count();
    QListWidget* list1 = f.page<ibead::PageFm>()->List1();
    for (int i = 0; i < list1->count(); ++i) {
        e.stations << list1->item(i)->text();
    }
    return e;
}

} // namespace

void TestPagesDifferees::le_demarrage_ne_construit_pas_les_pages_cachees() {
    Fenetre f;
    f.baladeur();
    QVERIFY(f.demarrer());
    for (const ibead::PageDifferee* page : f.form->findChildren<ibead::PageDifferee*>()) {
        QVERIFY2(!page->construite(), qPrintable(page->objectName()));
    }
    // Shown, a page builds its controls; the others wait.
    QVERIFY(f.montrer());
    f.montrer_fm();
    QVERIFY(f.page<ibead::PageFm>()->isVisible());
    QVERIFY(f.page<ibead::PageFm>()->construite());
    QVERIFY(!f.page<ibead::PageEgaliseur>()->construite());
}

void TestPagesDifferees::construites_apres_comme_avant_data() {
    QTest::addColumn<QByteArray>("fichier");
    QTest::newRow("valeurs A") << octets(image(valeurs_a));
    QTest::newRow("valeurs B") << octets(image(valeurs_b));
    // Bytes that the rules rewrite: the bands of the curve shown beyond their first byte,
    // and the current frequency, which the preset in use copies.
    Tampon t = image(valeurs_a);
    for (int b = 0; b < champs::nb_bandes; ++b) {
        t[champs::bande(0, b) + 1] = 0x5A;
        t[champs::bande(0, b) + 2] = 0xA5;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        t[champs::freq_courante + i] = 0;
    }
    QTest::newRow("réécritures") << octets(t);
    // Random bytes: loads that stop at every kind of field, rules that rewrite what they read.
    std::mt19937 alea(20270105);
    for (int n = 0; n < 40; ++n) {
        QTest::newRow(qPrintable(QStringLiteral("aléatoire %1").arg(n))) << octets(aleatoire(alea));
    }
}

void TestPagesDifferees::construites_apres_comme_avant() {
    QFETCH(QByteArray, fichier);
    Tampon t{};
    std::copy(fichier.begin(), fichier.end(), t.begin());
    const Etat avant = demarrer(t, true);
    const Etat apres = demarrer(t, false);
    QCOMPARE(apres.image, avant.image);
    QCOMPARE(apres.statut, avant.statut);
    QCOMPARE(apres.messages, avant.messages);
    QCOMPARE(apres.ecriture, avant.ecriture);
    QVERIFY2(apres.affichage == avant.affichage,
             qPrintable(decrire(apres.affichage) + QStringLiteral("\nfirst built: ") +
                        decrire(avant.affichage)));
    QCOMPARE(apres.courbe, avant.courbe);
    QCOMPARE(apres.courbes, avant.courbes);
    QCOMPARE(apres.ville, avant.ville);
    QCOMPARE(apres.villes, avant.villes);
    QCOMPARE(apres.stations, avant.stations);
}

QTEST_MAIN(TestPagesDifferees)
#include "gui_test_pages_differees.moc"
