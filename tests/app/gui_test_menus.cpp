// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The context menus that the window shows, opened with a right-click through it after the
// start-up's loading: Qt's own texts in French, and each item of a slider's menu moving the
// value the way its name says on bars whose top end is the maximum.

#include "outils/fenetre.h"
#include "outils/menu_contextuel.h"
#include "outils/page.h"
#include "ui/controles.h"
#include "ui/langue_police.h"

#include <QMenu>
#include <QSignalSpy>

#include <limits>

using namespace essai;
using ibead::BarreVerticale;

namespace {

const QStringList menu_curseur{
    QStringLiteral("Défiler jusqu'ici"),
    QStringLiteral("Haut"),
    QStringLiteral("Bas"),
    QStringLiteral("Page précédente"),
    QStringLiteral("Page suivante"),
    QStringLiteral("Défiler vers le haut"),
    QStringLiteral("Défiler vers le bas"),
};
const QStringList menu_edition{
    QStringLiteral("&Annuler"),          QStringLiteral("&Rétablir"), QStringLiteral("Co&uper"),
    QStringLiteral("Cop&ier"),           QStringLiteral("Co&ller"),   QStringLiteral("Supprimer"),
    QStringLiteral("Tout sélectionner"),
};

enum class Champ { contraste, bande };

Tampon attendu(Tampon t, Champ c, int v) {
    if (c == Champ::contraste)
        ibead::ecrire_contraste(t, v);
    else
        ibead::ecrire_bande(t, champs::bande(0, 0), v);
    return t;
}

// The control whose menu a row opens: a slider, a preset box, a combo box's edit field.
QWidget* cible(const Fenetre& f, const QString& nom) {
    QWidget* w = f.controle(nom);
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->lineEdit();
    return w;
}

} // namespace

class TestMenus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void textes_data();
    void textes();
    void curseur_data();
    void curseur();
};

// As the program starts.
void TestMenus::initTestCase() {
    const ibead::LangueEtPolice r = ibead::charger_langue_et_police();
    QVERIFY2(r.traduction, qPrintable("qtbase_fr.qm not loaded from " +
                                      ibead::emplacements_du_programme().traductions));
}

void TestMenus::textes_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QStringList>("attendus");
    QTest::newRow("curseur Contraste") << "Command5"
                                       << "VScroll2" << menu_curseur;
    QTest::newRow("curseur Bande 62") << "show_egal"
                                      << "VScroll1_0" << menu_curseur;
    QTest::newRow("curseur True bass") << "Command9"
                                       << "VScroll3" << menu_curseur;
    QTest::newRow("case Fréquence 1") << "Command6"
                                      << "Text1_0" << menu_edition;
    QTest::newRow("liste Courbe") << "show_egal"
                                  << "Combo1" << menu_edition;
    QTest::newRow("liste Ville") << "Command6"
                                 << "Combo2" << menu_edition;
}

void TestMenus::textes() {
    QFETCH(QString, page);
    QFETCH(QString, nom);
    QFETCH(QStringList, attendus);
    Fenetre f;
    QVERIFY(f.demarrer_et_montrer());
    f.cliquer(page);
    QWidget* w = cible(f, nom);
    QVERIFY(w && w->isVisible());
    QStringList vus;
    QVERIFY2(menu_contextuel(f.form.get(), f.centre(w), [&](QMenu* m) { vus = textes_du_menu(m); }),
             "no menu opened");
    QCOMPARE(vus, attendus);
}

// The value that a row leaves to the thumb's place under the pointer.
constexpr int sous_le_pointeur = std::numeric_limits<int>::min();

void TestMenus::curseur_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("champ");
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("ou");       // the right-click: -1 top of the groove, 0 middle, 1 bottom
    QTest::addColumn<int>("attendue"); // the value after
    struct Curseur {
        const char* nom;
        const char* page;
        const char* barre;
        Champ champ;
        int minimum, maximum, valeur; // valeur as loaded
    };
    const Curseur curseurs[] = {
        {"Contraste", "Command5", "VScroll2", Champ::contraste, 0, 10, valeurs_b["contraste"]},
        {"Bande 62", "show_egal", "VScroll1_0", Champ::bande, -12, 20,
         valeurs_b[ibead::modele::bande(0, 0)]},
    };
    for (const Curseur& c : curseurs) {
        const auto ligne = [&](const QString& element, int ou, int attendue) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 %3").arg(c.nom, element).arg(ou)))
                << c.page << c.barre << int(c.champ) << element << ou << attendue;
        };
        ligne(menu_curseur[0], -1, c.maximum);
        ligne(menu_curseur[0], 0, sous_le_pointeur);
        ligne(menu_curseur[0], 1, c.minimum);
        ligne(QStringLiteral("Haut"), 0, c.maximum);
        ligne(QStringLiteral("Bas"), 0, c.minimum);
        ligne(QStringLiteral("Page précédente"), 0, c.valeur + 1);
        ligne(QStringLiteral("Page suivante"), 0, c.valeur - 1);
        ligne(QStringLiteral("Défiler vers le haut"), 0, c.valeur + 1);
        ligne(QStringLiteral("Défiler vers le bas"), 0, c.valeur - 1);
    }
}

// Every item changes the value once, so the rule runs once; "Défiler jusqu'ici" brings the
// thumb under the pointer.
void TestMenus::curseur() {
    QFETCH(QString, page);
    QFETCH(QString, nom);
    QFETCH(int, champ);
    QFETCH(QString, element);
    QFETCH(int, ou);
    QFETCH(int, attendue);
    Fenetre f;
    QVERIFY(f.demarrer_et_montrer(image(valeurs_b)));
    f.cliquer(page);
    auto* bar = f.controle<BarreVerticale>(nom);
    QVERIFY(bar && bar->isVisible());
    const int avant = bar->value();
    const Tampon depart = f.tampon();
    f.etiquette("Label10")->setText(QStringLiteral("avant"));

    // Just under the top arrow, the groove's middle, just above the bottom arrow.
    const QRect gorge = Page::zone(bar, QStyle::SC_ScrollBarGroove);
    const int y = ou < 0 ? gorge.top() + 1 : ou > 0 ? gorge.bottom() - 1 : gorge.center().y();
    const QPoint point(bar->width() / 2, y);
    QSignalSpy regle(bar, &QAbstractSlider::valueChanged);
    bool choisi = false;
    QVERIFY2(menu_contextuel(f.form.get(), bar->mapTo(f.form.get(), point),
                             [&](QMenu* m) { choisi = choisir_dans_menu(m, element); }),
             "no menu opened");
    QVERIFY2(choisi, "no such item");
    QTRY_COMPARE_WITH_TIMEOUT(regle.count(), 1, attente_max_ms);
    if (attendue == sous_le_pointeur) {
        QVERIFY(bar->value() != avant);
        QVERIFY(bar->value() > bar->minimum() && bar->value() < bar->maximum());
    } else {
        QCOMPARE(bar->value(), attendue);
    }
    if (element == menu_curseur[0])
        QVERIFY2(Page::zone(bar, QStyle::SC_ScrollBarSlider).contains(point),
                 "the thumb is not under the pointer");
    QVERIFY(f.tampon() == attendu(depart, Champ(champ), bar->value()));
    QCOMPARE(f.statut(), non_enregistre);
}

QTEST_MAIN(TestMenus)
#include "gui_test_menus.moc"
